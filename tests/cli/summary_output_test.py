#!/usr/bin/env python3
"""Tests of quillmoor-dump --summary as scripts and spreadsheets read it.

Format:      the keys and their order (the contract other tools read), the JSON Schema
             docs/quillmoor-dump-summary.schema.json and the tables of docs/dump-format.md
             agree with the output; the schema rejects what is not the format.
CrossChecks: on generated replays the summary agrees with the world that --at N shows.
Files:       many files, one that cannot be read, --at outside one file's events, "-".
Csv:         --csv read back with Python's csv module: the same figures as the JSON,
             quoting, UTF-8, CR LF; the README's "Results of many games" run as written.

Run by CTest as: summary_output_test.py CLASS, with QM_DUMP, QM_SOURCE_DIR and
QM_GENERATE_REPLAY in the environment.
"""

import csv
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))

from tool_runs import EXAMPLES, SOURCE, example, generated_replay, schema_validator  # noqa: E402
import tool_runs  # noqa: E402

DUMP = os.environ.get("QM_DUMP", "")

# The keys as the issue that asked for --summary lists them, then the ones added after.
GAME_KEYS = ["file", "WorldName", "MapCols", "MapRows", "events", "problems", "start", "end", "duration_s",
             "finished", "winner", "end_event", "end_inserted", "decided", "players", "teams", "EventCount",
             "first_problem", "utf8_suspected"]
PLAYER_KEYS = ["index", "Name", "Team", "HQ", "playing", "out", "Moves", "Nectar", "Territory", "fields", "units",
               "attacks", "attacks_won", "attacks_lost", "fields_taken", "fields_lost", "units_bought",
               "nectar_bought", "units_sold", "nectar_sold", "nectar_sent", "nectar_received", "conversions",
               "moves_spent", "nectar_converted"]
OUT_KEYS = ["index", "line", "time", "by", "by_index"]
END_EVENT_KEYS = ["index", "line"]
TEAM_KEYS = ["Team", "players", "playing", "fields", "Nectar"]
PROBLEM_KEYS = ["index", "line", "text"]
CSV_GAME = ["file", "world", "winner", "events", "problems", "start", "end", "duration_s", "finished",
            "end_inserted", "decided"]
CSV_HEAD = CSV_GAME + ["index", "Name", "Team", "HQ", "playing", "out_index", "out_line", "out_time", "out_by",
                       "out_by_index", "Moves", "Nectar", "Territory"]


def run(args, input_bytes=None, cwd=SOURCE):
    """Runs the dump; returns (exit status, stdout bytes, stderr text)."""
    return tool_runs.run(DUMP, args, input_bytes=input_bytes, cwd=cwd)


def summaries(test, args, input_bytes=None):
    """The --summary lines of a clean run, parsed with their key order kept."""
    status, out, err = run(["--summary"] + args, input_bytes)
    test.assertEqual((status, err), (0, ""))
    return [json.loads(line, object_pairs_hook=OrderedPairs) for line in out.decode("utf-8").splitlines()]


class OrderedPairs(dict):
    """A JSON object that remembers the order of its keys (dicts do; this names it)."""

    def __init__(self, pairs):
        super().__init__(pairs)
        self.order = [k for k, _ in pairs]


def final_state(test, path, at):
    """The world after event `at`, as the JSON Lines' last line shows it."""
    status, out, err = run(["--jsonl", "--at", str(at), path])
    test.assertEqual(status, 0, err)
    return json.loads(out.splitlines()[-1])["final"]


class Format(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.schema, cls.validator = schema_validator("quillmoor-dump-summary.schema.json")
        status, out, err = run(["--summary"] + [example(n) for n in EXAMPLES])
        if (status, err) != (0, ""):
            raise AssertionError("--summary of the examples: status %d, %s" % (status, err))
        cls.lines = [json.loads(line, object_pairs_hook=OrderedPairs) for line in out.decode("utf-8").splitlines()]

    def test_keys_come_in_the_contract_order(self):
        self.assertEqual(len(self.lines), len(EXAMPLES))
        for line in self.lines:
            with self.subTest(file=line["file"]):
                self.assertEqual(line.order, GAME_KEYS)
                for player in line["players"]:
                    self.assertEqual(player.order, PLAYER_KEYS)
                    if player["out"] is not None:
                        self.assertEqual(player["out"].order, OUT_KEYS)
                for team in line["teams"]:
                    self.assertEqual(team.order, TEAM_KEYS)
                if line["end_event"] is not None:
                    self.assertEqual(line["end_event"].order, END_EVENT_KEYS)
                if line["first_problem"] is not None:
                    self.assertEqual(line["first_problem"].order, PROBLEM_KEYS)

    def test_schema_and_documentation_name_the_same_keys_in_order(self):
        definitions = self.schema["definitions"]
        self.assertEqual(list(self.schema["properties"]), GAME_KEYS)
        self.assertEqual(self.schema["required"], GAME_KEYS)
        for name, keys in (("player", PLAYER_KEYS), ("out", OUT_KEYS), ("team", TEAM_KEYS),
                           ("end_event", END_EVENT_KEYS), ("problem", PROBLEM_KEYS)):
            with self.subTest(definition=name):
                self.assertEqual(list(definitions[name]["properties"]), keys)
                self.assertEqual(definitions[name]["required"], keys)
        with open(os.path.join(SOURCE, "docs", "dump-format.md"), encoding="utf-8") as f:
            doc = f.read()
        section = doc[doc.index("## `--summary`"):doc.index("## Exit status")]
        rows = re.findall(r"^\| ((?:`[A-Za-z0-9_]+`(?:, )?)+) \|", section, re.MULTILINE)
        documented = [k for row in rows for k in re.findall(r"`([A-Za-z0-9_]+)`", row)]
        # The tables of a game, a player and a team, one after the other (the game's keys
        # before "players" in the order written).
        self.assertEqual(documented, GAME_KEYS + PLAYER_KEYS + TEAM_KEYS)
        # The CSV's own columns; the counts after them follow the player's table.
        for column in CSV_HEAD + ["fields", "nectar_converted"]:
            self.assertIn("`%s`" % column, section[section.index("### `--csv`"):])

    def test_every_summary_validates(self):
        for line in self.lines:
            with self.subTest(file=line["file"]):
                self.assertEqual([e.message for e in self.validator.iter_errors(line)], [])

    def test_schema_rejects_what_is_not_the_format(self):
        good = self.lines[EXAMPLES.index("complete-game.txt")]

        def changed(edit):
            value = json.loads(json.dumps(good))
            edit(value)
            return value

        cases = {
            "no winner": lambda d: d.pop("winner"),
            "an unknown key": lambda d: d.__setitem__("extra", 1),
            "a player without attacks_won": lambda d: d["players"][0].pop("attacks_won"),
            "an unknown player key": lambda d: d["players"][0].__setitem__("score", 3),
            "out as a text": lambda d: d["players"][1].__setitem__("out", "27"),
            "out without by": lambda d: d["players"][1]["out"].pop("by"),
            "a Territory of 300": lambda d: d["players"][0].__setitem__("Territory", 300),
            "a start in another form": lambda d: d.__setitem__("start", "10.3.2003 09:41:00"),
            "winner as a number": lambda d: d.__setitem__("winner", 1),
            "no end_inserted": lambda d: d.pop("end_inserted"),
            "decided as a text": lambda d: d.__setitem__("decided", "true"),
            "a by longer than 64": lambda d: d["players"][1]["out"].__setitem__("by", "x" * 65),
            "a team without Nectar": lambda d: d["teams"][0].pop("Nectar"),
        }
        self.assertTrue(self.validator.is_valid(good))
        for what, edit in cases.items():
            with self.subTest(case=what):
                self.assertFalse(self.validator.is_valid(changed(edit)), what)

    def test_the_examples_say_who_won_and_who_fell(self):
        # The figures are worked out by hand in tests/core/game_summary_test.cpp; here the
        # output carries them: the result, the fall of a post, and the values of an unfinished game.
        by_file = {os.path.basename(line["file"]): line for line in self.lines}
        complete = by_file["complete-game.txt"]
        self.assertEqual((complete["finished"], complete["winner"], complete["end_event"], complete["end_inserted"],
                          complete["decided"]), (True, "les", {"index": 28, "line": 22}, False, True))
        # The rules tour stops after its last attack: the loader's "end" finishes it.
        tour = by_file["rules-tour.txt"]
        self.assertEqual((tour["finished"], tour["end_inserted"], tour["decided"]), (True, True, True))
        self.assertEqual(complete["players"][1]["out"],
                         {"index": 27, "line": 21, "time": "2003-03-11 10:40:00", "by": "Brouk", "by_index": 1})
        self.assertEqual([t["Team"] for t in complete["teams"]], ["les", "louka"])
        broken = by_file["broken-halfway.txt"]
        self.assertEqual((broken["finished"], broken["winner"], broken["end_event"], broken["problems"],
                          broken["end_inserted"], broken["decided"]), (False, None, None, 1, False, False))
        self.assertEqual(broken["first_problem"],
                         {"index": 0, "line": 5, "text": "Chyba pri nacitani replaye - Type mismatch"})
        # The examples are in the code page, as the game writes them.
        self.assertEqual([line["utf8_suspected"] for line in self.lines], [False] * len(self.lines))

    def test_a_replay_saved_as_utf8_is_suspected(self):
        # The complete example re-saved as UTF-8: read as Windows-1250 all the same, so the
        # army names match nothing and Brouk's purchases cost nothing; the field says why.
        utf8 = summaries(self, [os.path.join("tests", "fixtures", "complete-game-utf8.txt")])[0]
        cp1250 = summaries(self, [example("complete-game.txt")])[0]
        self.assertEqual((utf8["utf8_suspected"], cp1250["utf8_suspected"]), (True, False))
        self.assertEqual([e.message for e in self.validator.iter_errors(utf8)], [])
        self.assertEqual(utf8["players"][0]["Name"], cp1250["players"][0]["Name"])
        self.assertNotEqual(utf8["players"][0]["Nectar"], cp1250["players"][0]["Nectar"])


class CrossChecks(unittest.TestCase):
    """The summary against the world --at N shows, on the generated replays."""

    def check(self, path, at, start_cells):
        line = summaries(self, ["--at", str(at), path])[0]
        world = final_state(self, path, at)
        players = world["Players"]
        self.assertEqual(line["events"], at)
        self.assertEqual(len(line["players"]), len(players) - 1)

        def holder(owner):  # the first player of that name, as the game finds one
            return next((k for k, p in enumerate(players) if k > 0 and p["Name"] == owner), 0)

        def owned(cells):
            return sum(1 for c in cells[1:] if c["Owner"] and holder(c["Owner"]) > 0)

        for p in line["players"]:
            with self.subTest(player=p["Name"], at=at):
                record = players[p["index"]]
                fields = [c for c in world["Cells"][1:] if c["Owner"] and holder(c["Owner"]) == p["index"]]
                self.assertEqual(p["fields"], len(fields))
                self.assertEqual(p["units"], sum(c["ArmyCount"] for c in fields))
                self.assertEqual(p["attacks_won"] + p["attacks_lost"], p["attacks"])
                self.assertEqual([p["Name"], p["Team"], p["HQ"], p["playing"], p["Moves"], p["Nectar"],
                                  p["Territory"]],
                                 [record["Name"], record["Team"], record["HQ"], record["Active"], record["Moves"],
                                  record["Nectar"], record["Territory"]])
        for team in line["teams"]:
            members = [p for p in line["players"] if p["Team"] == team["Team"]]
            self.assertEqual([team["players"], team["fields"], team["Nectar"]],
                             [len(members), sum(p["fields"] for p in members), sum(p["Nectar"] for p in members)])
        # Fields change hands only in attacks once the game has started.
        taken_minus_lost = sum(p["fields_taken"] - p["fields_lost"] for p in line["players"])
        self.assertEqual(taken_minus_lost, owned(world["Cells"]) - owned(start_cells))
        return line

    def cells_at_start(self, path):
        """The fields right after the "start" event."""
        status, out, err = run(["--jsonl", path])
        self.assertEqual(status, 0, err)
        start = next(r["index"] for r in map(json.loads, out.splitlines()) if r.get("Command") == "start")
        return final_state(self, path, start)["Cells"]

    def test_generated_replays_agree_with_the_world_at_n(self):
        with tempfile.TemporaryDirectory() as folder:
            for events, seed in ((32767, 1), (3000, 2), (3000, 3)):
                path = generated_replay(folder, events, seed)
                start_cells = self.cells_at_start(path)
                for at in (events // 2, events):
                    with self.subTest(events=events, seed=seed, at=at):
                        line = self.check(path, at, start_cells)
                        self.assertEqual(line["EventCount"], events)
                        self.assertGreater(sum(p["attacks"] for p in line["players"]), 0)


class Files(unittest.TestCase):
    def test_a_file_that_cannot_be_read_is_reported_after_the_others_are_written(self):
        status, out, err = run(["--summary", example("complete-game.txt"), example("no-such-file.txt"),
                                "examples", example("rules-tour.txt")])
        self.assertEqual(status, 1)
        lines = out.decode("utf-8").splitlines()
        self.assertEqual([json.loads(line)["file"] for line in lines],
                         [example("complete-game.txt"), example("rules-tour.txt")])
        self.assertRegex(err, r"^quillmoor-dump: examples/no-such-file.txt: [^\n]+\n"
                              r"quillmoor-dump: examples: [^\n]+\n$")

    def test_at_limits_every_file_and_a_file_too_short_is_reported(self):
        status, out, err = run(["--summary", "--at", "24", example("complete-game.txt"),
                                example("typical-problems.txt"), example("rules-tour.txt")])
        self.assertEqual(status, 1)
        lines = [json.loads(line) for line in out.decode("utf-8").splitlines()]
        self.assertEqual([(line["file"], line["events"]) for line in lines],
                         [(example("complete-game.txt"), 24), (example("rules-tour.txt"), 24)])
        # Event 24 of the complete game is the end of the protection period: no winner yet.
        self.assertEqual((lines[0]["finished"], lines[0]["winner"], lines[0]["end"]),
                         (False, None, "2003-03-11 09:41:00"))
        self.assertEqual(lines[1]["winner"], "les")
        self.assertEqual(err, "quillmoor-dump: examples/typical-problems.txt: --at 24 is outside the list: "
                              "the events are 1..11\n")

    def test_standard_input_reads_like_the_file(self):
        with open(os.path.join(SOURCE, example("rules-tour.txt")), "rb") as f:
            from_stdin = summaries(self, ["-"], input_bytes=f.read())
        from_file = summaries(self, [example("rules-tour.txt")])
        from_file[0]["file"] = "-"
        self.assertEqual(from_stdin, from_file)

    def test_a_replay_without_events_has_no_times(self):
        line = summaries(self, ["-"], input_bytes=b";Prazdny svet;2;3;3;1\r\n")[0]
        self.assertEqual([line[k] for k in ("events", "start", "end", "duration_s", "finished", "players", "teams")],
                         [0, None, None, None, False, [], []])


class Csv(unittest.TestCase):
    def read(self, args, input_bytes=None):
        status, out, err = run(["--summary", "--csv"] + args, input_bytes)
        self.assertEqual(status, 0, err)
        text = out.decode("utf-8")
        self.assertNotIn("\ufeff", text)
        self.assertTrue(text.endswith("\r\n"))
        self.assertNotIn("\n", text.replace("\r\n", ""))
        return list(csv.reader(io.StringIO(text, newline="")))

    def test_rows_hold_the_figures_of_the_json(self):
        files = [example(n) for n in EXAMPLES]
        rows = self.read(files)
        counts = PLAYER_KEYS[PLAYER_KEYS.index("fields"):]
        self.assertEqual(rows[0], CSV_HEAD + counts)
        expected = []
        for line in summaries(self, files):
            for p in line["players"]:
                out = p["out"] or {}
                flag = {True: "true", False: "false"}
                game = [line["file"], line["WorldName"], line["winner"] or "", line["events"], line["problems"],
                        line["start"] or "", line["end"] or "",
                        "" if line["duration_s"] is None else line["duration_s"], flag[line["finished"]],
                        flag[line["end_inserted"]], flag[line["decided"]]]
                values = game + [p["index"], p["Name"], p["Team"], p["HQ"], flag[p["playing"]], out.get("index", ""),
                                 out.get("line", ""), out.get("time", ""), out.get("by", ""), out.get("by_index", ""),
                                 p["Moves"], p["Nectar"], p["Territory"]]
                expected.append([str(v) for v in values + [p[k] for k in counts]])
        self.assertEqual(rows[1:], expected)
        self.assertEqual(len(expected), 1 + 2 + 3 + 2)

    def test_awkward_texts_are_quoted_and_stay_utf8(self):
        # Names with a comma, double quotes and Czech letters (Windows-1250 in the file), and
        # a file name that is not UTF-8 at all.
        replay = ('Quillmoor replay;Svet "U Brouka", sever;2;3;3;1\r\n'
                  "2004-01-05-08-00-00;create_world;NNNNNNNNN\r\n"
                  '2004-01-05-08-01-00;create_hq;Čmelák, "starší";les;A0\r\n').encode("cp1250")
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(os.fsencode(folder), b"hra-\xff.txt")
            with open(path, "wb") as f:
                f.write(replay)
            rows = self.read([os.fsdecode(path)])
        self.assertEqual(len(rows), 2)
        self.assertEqual([rows[1][k] for k in (0, 1, 2, 11, 12, 13)],
                         [os.path.join(folder, "hra-\ufffd.txt"), 'Svet "U Brouka", sever', "", "1",
                          'Čmelák, "starší"', "les"])

    def test_a_byte_order_mark_on_request(self):
        plain = run(["--summary", "--csv", example("complete-game.txt")])
        marked = run(["--summary", "--csv", "--csv-bom", example("complete-game.txt")])
        self.assertEqual((marked[0], marked[2]), (0, ""))
        self.assertEqual(marked[1], b"\xef\xbb\xbf" + plain[1])
        status, out, err = run(["--summary", "--csv-bom", example("complete-game.txt")])
        self.assertEqual((status, out), (2, b""))
        self.assertIn("--csv-bom", err)

    def test_formulas_and_control_characters_are_defused(self):
        # Texts a spreadsheet would run or could not show, in every text column that comes
        # from the replay; the JSON keeps them exact.
        names = ["=HYPERLINK(\"http://x\",\"klik\")", "+1+1", "-2-2", "@SUM(A1)", "\tTab", "\x1b[31mEsc\x7fDel"]
        lines = [";=Svet;2;6;5;3", "2004-01-05-08-00-00;create_world;" + "N" * 30]
        for k, name in enumerate(names):
            lines.append("2004-01-05-08-01-00;create_hq;%s;-tym;%s0" % (name, "ABCDEF"[k]))
        replay = ("\r\n".join(lines) + "\r\n").encode("cp1250") + b"2004-01-05-08-02-00;create_hq;C1\x81;les;A1\r\n"
        rows = self.read(["-"], input_bytes=replay)
        self.assertEqual(rows[0], CSV_HEAD + PLAYER_KEYS[PLAYER_KEYS.index("fields"):])
        names_in = [r[CSV_HEAD.index("Name")] for r in rows[1:]]
        self.assertEqual(names_in, ["'=HYPERLINK(\"http://x\",\"klik\")", "'+1+1", "'-2-2", "'@SUM(A1)", "' Tab",
                                    "\ufffd[31mEsc\ufffdDel", "C1\ufffd"])
        self.assertEqual({r[CSV_HEAD.index("world")] for r in rows[1:]}, {"'=Svet"})
        self.assertEqual([r[CSV_HEAD.index("Team")] for r in rows[1:6]], ["'-tym"] * 5)
        # Numbers stay numbers: no cell of a number column gets the mark.
        numeric = [k for k, c in enumerate(rows[0]) if c in ("events", "problems", "index", "Moves", "Nectar")]
        for row in rows[1:]:
            for k in numeric:
                self.assertRegex(row[k], r"^-?[0-9]+$")
        line = summaries(self, ["-"], input_bytes=replay)[0]
        self.assertEqual([p["Name"] for p in line["players"]][:6], names)
        self.assertEqual(line["WorldName"], "=Svet")

    def test_an_empty_text_is_an_empty_cell(self):
        # A player without a team, another without a post: their cells are empty, the
        # JSON's texts "".
        replay = ("Quillmoor replay;Svet;2;3;3;1\r\n2004-01-05-08-00-00;create_world;NNNNNNNNN\r\n"
                  "2004-01-05-08-01-00;create_hq;Brouk;;A0\r\n2004-01-05-08-01-00;create_hq;Vosa;les;\r\n").encode("cp1250")
        rows = self.read(["-"], input_bytes=replay)
        self.assertEqual([[r[CSV_HEAD.index(c)] for c in ("Name", "Team", "HQ")] for r in rows[1:]],
                         [["Brouk", "", "A0"], ["Vosa", "les", ""]])
        line = summaries(self, ["-"], input_bytes=replay)[0]
        self.assertEqual([[p[k] for k in ("Name", "Team", "HQ")] for p in line["players"]],
                         [["Brouk", "", "A0"], ["Vosa", "les", ""]])

    def test_a_byte_that_needs_care_at_any_place_of_a_name(self):
        # Long names are looked at eight bytes at a time: a byte that a cell must quote or
        # replace, at any place of a name up to three words long, is found there as in a
        # short one; the bytes at the edges of what a cell holds plain stay plain.
        cases = {",": None, '"': None, "\x7f": "\ufffd", "\x1f": "\ufffd", "\u0161": None, "~": None, "!": None}
        names, cells = [], []
        for unit, replaced in cases.items():
            for before in range(18):
                name = "a" * before + unit + "z" * (17 - before)
                names.append(name)
                cells.append(name.replace(unit, replaced) if replaced else name)
        lines = ["Quillmoor replay;Svet;2;15;15;1", "2004-01-05-08-00-00;create_world;" + "N" * 225]
        for k, name in enumerate(names):
            lines.append("2004-01-05-08-01-00;create_hq;%s;les;%s%d" % (name, "ABCDEFGHIJKLMNO"[k % 15], k // 15))
        replay = ("\r\n".join(lines) + "\r\n").encode("cp1250")
        rows = self.read(["-"], input_bytes=replay)
        self.assertEqual([r[CSV_HEAD.index("Name")] for r in rows[1:]], cells)
        status, out, err = run(["--summary", "--csv", "-"], replay)
        records = out.decode("utf-8").split("\r\n")[1:-1]
        for record, cell in zip(records, cells):
            quoted = "," in cell or '"' in cell
            self.assertEqual(',"%s",' % cell.replace('"', '""') in record, quoted, record)
            self.assertEqual(",%s," % cell in record, not quoted, record)
        line = summaries(self, ["-"], input_bytes=replay)[0]
        self.assertEqual([p["Name"] for p in line["players"]], names)

    def test_a_long_name_is_written_whole_once(self):
        # A world and an attacker of 20,000 bytes: whole on the game's first row and in
        # the attacker's own Name; cut to 64 bytes and "…" wherever else they repeat.
        with tempfile.TemporaryDirectory() as folder:
            paths = {}
            for kind in ("world", "attacker"):
                paths[kind] = os.path.join(folder, kind + ".txt")
                with open(paths[kind], "wb") as f:
                    subprocess.run([tool_runs.GENERATE, "--long", kind, "20000"], stdout=f, check=True)
            world = self.read([paths["world"]])
            attacker = self.read([paths["attacker"]])
            json_line = summaries(self, [paths["attacker"]])[0]
        column = CSV_HEAD.index("world")
        self.assertEqual(len(world), 1 + 16380)
        self.assertEqual(world[1][column], "n" * 20000)
        self.assertEqual({r[column] for r in world[2:]}, {"n" * 64 + "\u2026"})
        by, by_index, name = (CSV_HEAD.index(c) for c in ("out_by", "out_by_index", "Name"))
        outs = [r for r in attacker[1:] if r[by_index]]
        self.assertEqual(len(outs), 16380)
        # The first attack takes every post at once.
        self.assertEqual({(r[by], r[by_index]) for r in outs}, {("n" * 64 + "\u2026", "16381")})
        self.assertEqual(attacker[16381][name], "n" * 20000)
        # The JSON: the name once, in the players; by is null where it would repeat it.
        self.assertEqual(json_line["players"][16380]["Name"], "n" * 20000)
        self.assertEqual({(p["out"]["by"], p["out"]["by_index"]) for p in json_line["players"][:16380]},
                         {(None, 16381)})

    def test_line_breaks_in_a_text_become_blanks(self):
        # A file name may hold a line feed, a lone carriage return, or both: each becomes a
        # blank, so that every record is one line of the table, whatever reads it.
        replay = ("Quillmoor replay;Svet;1;3;3;1\r\n2004-01-05-08-00-00;create_world;NNNNNNNNN\r\n"
                  "2004-01-05-08-01-00;create_hq;Brouk;les;A0\r\n").encode("cp1250")
        with tempfile.TemporaryDirectory() as folder:
            paths = [os.path.join(folder, name) for name in ("hra\nlf.txt", "hra\rcr.txt", "hra\r\ncrlf.txt")]
            for path in paths:
                with open(path, "wb") as f:
                    f.write(replay)
            status, out, err = run(["--summary", "--csv"] + paths)
        self.assertEqual((status, err), (0, ""))
        text = out.decode("utf-8")
        self.assertEqual(text.count("\r"), text.count("\n"))  # only the records' own CR LF
        self.assertEqual(text.count("\r\n"), 1 + len(paths))
        rows = list(csv.reader(io.StringIO(text, newline="")))
        self.assertEqual([row[0] for row in rows[1:]],
                         [p.replace("\r\n", "  ").replace("\n", " ").replace("\r", " ") for p in paths])
        self.assertEqual([row[CSV_HEAD.index("Name")] for row in rows[1:]], ["Brouk"] * 3)

    def test_readme_results_of_many_games_run_as_written(self):
        with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        section = readme[readme.index("### Results of many games"):]
        section = section[:section.index("\n## ")]
        block = re.findall(r"^    \$ (.+)$|^    (?!\$)(.+)$", section, re.MULTILINE)
        commands = [c for c, _ in block if c]
        shown = [o for c, o in block if not c]
        self.assertIn("quillmoor-dump --summary --csv games/*.txt > results.csv", commands)
        self.assertEqual(len(commands), 2)
        with tempfile.TemporaryDirectory() as folder:
            os.mkdir(os.path.join(folder, "games"))
            for name in EXAMPLES:
                shutil.copy(os.path.join(SOURCE, example(name)), os.path.join(folder, "games"))
            env = dict(os.environ, PATH=os.path.dirname(os.path.abspath(DUMP)) + os.pathsep + os.environ["PATH"])
            outputs = []
            for command in commands:
                done = subprocess.run(["sh", "-c", command], cwd=folder, env=env, stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, check=False)
                self.assertEqual(done.returncode, 0, done.stderr)
                outputs += done.stdout.decode("utf-8").splitlines()
            with open(os.path.join(folder, "results.csv"), encoding="utf-8", newline="") as f:
                table = list(csv.reader(f))
        self.assertEqual(outputs, shown)
        self.assertEqual(len(table), 1 + 8)
        self.assertEqual(table[0][:3], ["file", "world", "winner"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
