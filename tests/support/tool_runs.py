"""What the Python tests of the command-line tools share: the folders CTest hands them,
running a tool as a script would, the example replays, generated replays and the JSON
Schemas the dump's outputs are described by.

The scripts find this module next to their own folder (tests/support) and import it
without writing a byte-code cache into the source tree.
"""

import json
import os
import subprocess

SOURCE = os.environ.get("QM_SOURCE_DIR", "")
GENERATE = os.environ.get("QM_GENERATE_REPLAY", "")
EXAMPLES = ["complete-game.txt", "rules-tour.txt", "typical-problems.txt", "broken-halfway.txt"]


def run(program, args, input_bytes=None, stdin=None, cwd=None):
    """Runs program in the source folder (or cwd); returns (exit status, stdout bytes, stderr text)."""
    done = subprocess.run([program] + args, cwd=cwd or SOURCE, stdin=stdin, input=input_bytes,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")


def example(name):
    """An example replay's path as the tools are given it, from the source folder."""
    return os.path.join("examples", name)


def generated_replay(folder, events, seed=1):
    """Writes the generated test replay of that many events and that seed into folder;
    returns its path."""
    path = os.path.join(folder, "generated-%d-%d.txt" % (events, seed))
    with open(path, "wb") as f:
        subprocess.run([GENERATE, str(events), str(seed)], stdout=f, check=True)
    return path


def schema_validator(name):
    """The JSON Schema docs/NAME, itself checked as Draft 7, and a validator for it."""
    import jsonschema  # Debian: python3-jsonschema

    with open(os.path.join(SOURCE, "docs", name), encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft7Validator.check_schema(schema)
    return schema, jsonschema.Draft7Validator(schema)
