#!/usr/bin/env python3
"""The viewer's accessibility tree as a screen reader reads it, over AT-SPI.

Starts the viewer on the X display it is given (xvfb-run), inside the session bus this
script runs in (dbus-run-session, which starts the accessibility bus on request), with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 as a desktop with a screen reader has it, waits for the
application to appear in the registry, and checks the tree: every push button named for
what it does (the step row and the slide-show row told apart), the option buttons, the
three frames named, the clock named, the player list and the field box labelled by their
captions "Hrac" and "Policko", and each value label labelled by its caption. Every
control has a description. The viewer is ended (SIGTERM) when the tree has been read.

    atspi_tree_test.py VIEWER
Its home, configuration, cache and runtime folders are temporary, under TMPDIR, removed at
the end.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

TITLE = "Quillmoor - Replay v1.1"

BUTTONS = [
    "Prvni tah", "O tah zpet", "O tah vpred", "Posledni tah",
    "Skok na prvni tah", "Prehravat zpet po 1 s", "Prehravat zpet po 5 s", "Zastavit prehravani",
    "Prehravat vpred po 5 s", "Prehravat vpred po 1 s", "Skok na posledni tah",
]
OPTIONS = ["Ovladat po tazich", "Slide-show", "Jako louka", "Jako les", "Videt vse"]
FRAMES = ["Zpusob videni", "Hraci", "Info o policku"]
VALUE_CAPTIONS = ["Pocet tahu", "Mnozstvi nektaru", "Veleni", "Velikost uzemi",
                  "Typ", "Vlastnik", "Typ armady", "Pocet armady"]


def wait_for(what, condition, seconds=60):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise SystemExit(f"FAIL: {what} within {seconds} s")


def find_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid and app.childCount > 0:
                return app
        except Exception:  # an application going away while it is read
            continue
    return None


def walk(node, out):
    out.append(node)
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, out)


def labelled_by(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            for i in range(relation.getNTargets()):
                names.append(relation.getTarget(i).name)
    return names


def main():
    viewer = sys.argv[1]
    scratch = tempfile.mkdtemp()
    failures = []
    process = None
    try:
        env = dict(os.environ)
        for folder in ("home", "config", "cache", "runtime"):
            os.mkdir(os.path.join(scratch, folder), 0o700)
        env.update(HOME=os.path.join(scratch, "home"), XDG_CONFIG_HOME=os.path.join(scratch, "config"),
                   XDG_CACHE_HOME=os.path.join(scratch, "cache"), XDG_RUNTIME_DIR=os.path.join(scratch, "runtime"),
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        process = subprocess.Popen([viewer], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        app = wait_for("the viewer in the accessibility registry", lambda: find_app(process.pid))
        frame = wait_for("the window in the tree",
                         lambda: next((app.getChildAtIndex(i) for i in range(app.childCount)
                                       if app.getChildAtIndex(i).name == TITLE), None))
        nodes = []
        walk(frame, nodes)
        # By the role itself, not its name: at-spi2-core 2.46 (Debian 12) calls a push button
        # "push button", 2.56 (Debian 13) "button".
        roles = {pyatspi.ROLE_PUSH_BUTTON: "push button", pyatspi.ROLE_RADIO_BUTTON: "radio button",
                 pyatspi.ROLE_COMBO_BOX: "combo box", pyatspi.ROLE_TEXT: "text", pyatspi.ROLE_ENTRY: "text",
                 pyatspi.ROLE_LABEL: "label"}
        by_role = {}
        for node in nodes:
            by_role.setdefault(roles.get(node.getRole(), node.getRoleName()), []).append(node)

        def named(role, name):
            return [n for n in by_role.get(role, []) if n.name == name]

        for name in BUTTONS:
            found = named("push button", name)
            if len(found) != 1:
                failures.append(f"{len(found)} push buttons named \"{name}\"")
            elif not found[0].description:
                failures.append(f"push button \"{name}\" has no description")
        for name in OPTIONS:
            found = named("radio button", name)
            if len(found) != 1 or not found[0].description:
                failures.append(f"radio button \"{name}\": {len(found)} found, or no description")
        for name in FRAMES:
            found = [n for n in nodes if n.name == name and n.getRole() not in (pyatspi.ROLE_LABEL, pyatspi.ROLE_RADIO_BUTTON)]
            if len(found) != 1 or not found[0].description:
                failures.append(f"frame \"{name}\": {len(found)} found, or no description")
        if not [n for n in nodes if n.name == "Hodiny" and n.description]:
            failures.append("no clock named \"Hodiny\"")
        # Every push button's name is its own, though both rows share their captions.
        button_names = [n.name for n in by_role.get("push button", [])]
        for caption in ("|<--", "<----", "---->", "-->|"):
            if caption in button_names:
                failures.append(f"a push button is read by its caption \"{caption}\"")
        for role, caption in (("combo box", "Hrac"), ("text", "Policko")):
            fields = [n for n in by_role.get(role, []) if caption in labelled_by(n)]
            if not fields:
                failures.append(f"no {role} labelled by \"{caption}\"")
        for caption in VALUE_CAPTIONS:
            values = [n for n in by_role.get("label", []) if caption in labelled_by(n) and n.description == caption]
            if not values:
                failures.append(f"no value label labelled by \"{caption}\"")
        print(f"atspi: {len(nodes)} nodes read, {len(by_role.get('push button', []))} push buttons")
    finally:
        if process is not None:
            process.terminate()
            try:
                output, _ = process.communicate(timeout=60)
            except subprocess.TimeoutExpired:
                process.kill()
                output, _ = process.communicate()
            if failures:
                sys.stdout.write(output.decode("utf-8", "replace")[-3000:])
        shutil.rmtree(scratch, ignore_errors=True)
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print("atspi: every control named, the fields and the values labelled by their captions")
    return 0


if __name__ == "__main__":
    sys.exit(main())
