#!/usr/bin/env python3
"""The page (build-web/quillmoor-replay.html) in headless Chromium, driven through
Selenium as a user would: files opened through the file button, the buttons clicked, the
keys pressed. What it shows is compared with the native dump tool (--at N --tiles), the
oracle of the window's tests too.

  page_test.py SOURCE PAGE NATIVE_DUMP WRITE_GENERATED_REPLAY SCREENSHOT_DIR [REPORT]

The player part (quillmoor-replay-player.html beside PAGE) is checked too, in a page that
carries its replay as a report's page would, and, given REPORT (quillmoor-report of a
build with the player), in the report's own page.

Every wait is for a condition with a deadline; screenshots land in SCREENSHOT_DIR.
"""
import base64
import gzip
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

SOURCE, PAGE, DUMP, WRITE_GENERATED, SHOTS = sys.argv[1:6]
del sys.argv[1:6]
REPORT = sys.argv.pop(1) if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else None
DEADLINE = 120
MODES = {"all": "mode-all", "les": "mode-les", "louka": "mode-louka"}


def chromium_options(profile):
    o = Options()
    o.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    for a in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile, "--window-size=1280,1000"):
        o.add_argument(a)
    if os.geteuid() == 0:
        o.add_argument("--no-sandbox")
    o.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
    return o


def start_browser(profile):
    return webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                            options=chromium_options(profile))


def dump(path, at):
    out = subprocess.run([DUMP, "--at", str(at), "--tiles", path], check=True, capture_output=True).stdout
    return json.loads(out)


def time_text(iso):
    """The window's lblCas on a Czech desktop: dd.MM.yy H:mm:ss, the date alone at midnight."""
    date, clock = iso.split(" ")
    y, m, d = date.split("-")
    text = f"{d}.{m}.{y[-2:]}"
    h, mi, s = clock.split(":")
    if clock == "00:00:00":
        return text
    return f"{text} {int(h)}:{mi}:{s}"


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="qm-page-test-")
        cls.driver = start_browser(os.path.join(cls.tmp, "profile"))
        cls.url = "file://" + os.path.abspath(PAGE)
        cls.fair = os.path.join(cls.tmp, "generated-32767.txt")
        subprocess.run([WRITE_GENERATED, cls.fair], check=True)
        os.makedirs(SHOTS, exist_ok=True)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def setUp(self):
        # The pages the test itself opens.
        self.pages = {self.url}
        self.driver.set_window_size(1280, 1000)
        self.driver.get(self.url)
        self.wait(lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))

    def tearDown(self):
        # No console error and no request but the page itself, in every test.
        logs = self.driver.get_log("browser")
        self.assertEqual([e for e in logs if e["level"] == "SEVERE"], [])
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                url = message["params"]["request"]["url"]
                # The page's own file, its data: pictures and the browser's own chrome://
                # resources (its file chooser) are no network.
                self.assertTrue(url.split(":")[0] in ("data", "chrome") or url in self.pages, url)

    # --- helpers --------------------------------------------------------------------

    def wait(self, condition, timeout=DEADLINE):
        return WebDriverWait(self.driver, timeout, poll_frequency=0.02).until(condition)

    def shown(self):
        return int(self.driver.execute_script("return document.body.dataset.shown || '0'"))

    def act(self, do):
        """Does an action, then waits until the page has shown its result or a box."""
        before = self.shown()
        do()
        self.wait(lambda d: self.shown() > before or d.find_elements(By.CSS_SELECTOR, ".message"))

    def open(self, path):
        self.act(lambda: self.driver.find_element(By.ID, "replay-file").send_keys(os.path.abspath(path)))

    def click(self, element_id):
        self.act(lambda: self.driver.find_element(By.ID, element_id).click())

    def close_messages(self):
        """Closes the open boxes one by one: their texts in the order shown."""
        texts = []
        while True:
            boxes = self.driver.find_elements(By.CSS_SELECTOR, ".message")
            if not boxes:
                return texts
            self.assertEqual(len(boxes), 1, "one box at a time")
            texts.append(self.driver.execute_script("return arguments[0].firstChild.data", boxes[0]))
            boxes[0].find_element(By.TAG_NAME, "button").click()

    def view(self):
        return self.driver.execute_script("""
            const t = (id) => document.getElementById(id).textContent;
            return {counter: t('counter'), description: t('description'), time: t('time'),
                    tiles: [...document.querySelectorAll('#map [data-field]')].map(e => [e.dataset.field, Number(e.dataset.tile)]),
                    players: [...document.getElementById('player').options].slice(1).map(o => o.text),
                    panel: ['moves', 'nectar', 'post', 'territory'].map(t)};""")

    def check_against_dump(self, path, at, mode, expected=None):
        d = expected or dump(path, at)
        v = self.view()
        event = d["events"][-1]
        self.assertEqual(v["counter"], f"{at} ({d['EventCount']})")
        self.assertEqual(v["description"], event["ActionText"].replace("\r\n", "\n"))
        self.assertEqual(v["time"], time_text(event["CurrentTime"]))
        names = [f"{chr(65 + (k % d['MapCols']))}{k // d['MapCols']}" for k in range(d["MapCols"] * d["MapRows"])]
        self.assertEqual(v["tiles"], [list(p) for p in zip(names, d["final"]["tiles"][mode])])
        players = d["final"]["Players"][1:]
        self.assertEqual(v["players"], [f"{p['Name']} ({p['Team']})" for p in players])
        return d

    def check_panel(self, d, index):
        p = d["final"]["Players"][index + 1]
        v = self.view()["panel"]
        if p["Active"]:
            self.assertEqual(v, [f"{p['Moves']} (+ {d['Speed']}/hod)", f"{p['Nectar']} (+ {p['NectarIncome']}/hod)",
                                 p["HQ"], str(p["Territory"])])
        else:
            self.assertEqual(v, ["", "", "Uz nehraje", ""])

    def choose_player(self, index):
        if self.driver.find_element(By.ID, "player").get_attribute("value") != str(index):
            self.act(lambda: self.driver.find_element(By.CSS_SELECTOR, f"#player option[value='{index}']").click())

    def choose_mode(self, mode):
        if not self.driver.find_element(By.ID, MODES[mode]).is_selected():
            self.click(MODES[mode])

    def screenshot(self, name):
        self.driver.save_screenshot(os.path.join(SHOTS, name + ".png"))

    # --- tests ----------------------------------------------------------------------

    def test_examples_step_by_step_in_three_modes(self):
        for name in sorted(os.listdir(os.path.join(SOURCE, "examples"))):
            path = os.path.join(SOURCE, "examples", name)
            with self.subTest(example=name):
                self.open(path)
                self.close_messages()
                count = dump(path, 1)["EventCount"]
                # Right after opening every tile shows the plain picture, as in the window.
                self.assertEqual({t for _, t in self.view()["tiles"]}, {2})
                for at in range(2, count + 1):
                    self.click("forward")
                    self.close_messages()
                    if at % 3 == 0 or at == count:
                        d = dump(path, at)
                        for mode in ("les", "louka", "all"):
                            self.choose_mode(mode)
                            self.check_against_dump(path, at, mode, d)
                        players = len(d["final"]["Players"]) - 1
                        if players:
                            self.choose_player(at % players)
                            self.check_panel(d, at % players)
                self.screenshot("example-" + name.replace(".txt", ""))

    def test_boxes_in_the_window_order(self):
        for name in ("typical-problems.txt", "broken-halfway.txt"):
            path = os.path.join(SOURCE, "examples", name)
            with self.subTest(example=name):
                d = dump(path, dump(path, 1)["EventCount"])
                self.open(path)
                shown = self.close_messages()
                expected = [m.replace("\r\n", "\n") for m in d["load_messages"] + d["events"][0]["messages"]]
                self.assertEqual(shown, expected)
                for k in range(2, d["EventCount"] + 1):
                    self.click("forward")
                    shown += self.close_messages()
                    expected += [m.replace("\r\n", "\n") for m in d["events"][k - 1]["messages"]]
                self.assertEqual(shown, expected)
                self.assertTrue(shown, "the example shows boxes")
                # A step back rebuilds from event 1 and shows the boxes of the rebuild again.
                self.click("back")
                rebuilt = self.close_messages()
                self.assertEqual(rebuilt, [m.replace("\r\n", "\n") for e in d["events"][:-1] for m in e["messages"]])

    def test_longest_replay_at_both_ends(self):
        self.open(self.fair)
        self.assertEqual(self.close_messages(), [])
        self.click("last")
        self.check_against_dump(self.fair, 32767, "all")
        self.click("back")
        self.check_against_dump(self.fair, 32766, "all")
        self.choose_mode("les")
        self.check_against_dump(self.fair, 32766, "les")
        self.act(lambda: self.driver.find_element(By.TAG_NAME, "body").send_keys(Keys.HOME))
        self.act(lambda: self.driver.find_element(By.TAG_NAME, "body").send_keys(Keys.ARROW_RIGHT))
        self.check_against_dump(self.fair, 2, "les")
        self.act(lambda: self.driver.find_element(By.TAG_NAME, "body").send_keys(Keys.END))
        self.check_against_dump(self.fair, 32767, "les")
        self.act(lambda: self.driver.find_element(By.TAG_NAME, "body").send_keys(Keys.ARROW_LEFT))
        self.check_against_dump(self.fair, 32766, "les")
        self.screenshot("generated-32767")

    def test_field_inspector_by_name_and_by_click(self):
        path = os.path.join(SOURCE, "examples", "complete-game.txt")
        self.open(path)
        self.click("last")
        box = self.driver.find_element(By.ID, "field")
        self.act(lambda: box.send_keys("B1"))
        values = lambda: [self.driver.find_element(By.ID, i).text for i in
                          ("field-terrain", "field-owner", "field-army-type", "field-army-count")]
        typed = values()
        self.assertEqual(typed[1], "Brouk")
        # A click on the tile writes its name and fills the panel alike; another mode
        # changes nothing until the name is given again.
        self.click("mode-louka")
        self.assertEqual(values(), typed)
        tile = self.driver.find_element(By.CSS_SELECTOR, "#map [data-field='B1']")
        self.click_element(tile)
        self.assertEqual(box.get_attribute("value"), "B1")
        self.assertNotEqual(values(), typed)
        # Text that names no field leaves the panel as it is.
        hidden = values()
        self.act(lambda: (box.clear(), box.send_keys("Z9")))
        self.assertEqual(values(), hidden)

    def click_element(self, element):
        self.act(element.click)

    def test_slide_show_ticks(self):
        path = os.path.join(SOURCE, "examples", "complete-game.txt")
        count = dump(path, 1)["EventCount"]
        self.open(path)
        self.click("ov-show")
        self.assertFalse(self.driver.find_element(By.ID, "show-row").get_attribute("hidden"))
        self.assertTrue(self.driver.find_element(By.ID, "step-row").get_attribute("hidden"))
        counter = lambda: self.driver.find_element(By.ID, "counter").text
        # Forward at one a second: one step at once, then one a tick.
        self.click("show-fast-forward")
        self.assertEqual(counter(), f"2 ({count})")
        self.wait(lambda d: counter() == f"4 ({count})", 30)
        self.click("show-stop")
        stopped = counter()
        self.assertTrue(self.driver.find_element(By.ID, "show-stop").get_attribute("disabled"))
        # Back at one every five seconds: one step at once, the next after the interval.
        self.click("show-back")
        self.assertEqual(counter(), f"{int(stopped.split()[0]) - 1} ({count})")
        self.wait(lambda d: counter() == f"{int(stopped.split()[0]) - 2} ({count})", 30)
        # To the end, then forward: the last event, and the stop one tick later.
        self.click("show-last")
        self.click("show-back")
        self.click("show-fast-forward")
        self.assertEqual(counter(), f"{count} ({count})")
        self.wait(lambda d: d.find_element(By.ID, "show-stop").get_attribute("disabled"), 30)
        self.assertEqual(counter(), f"{count} ({count})")
        # Space starts and stops a show from the keyboard.
        self.click("show-first")
        body = self.driver.find_element(By.TAG_NAME, "body")
        self.act(lambda: body.send_keys(" "))
        self.assertEqual(counter(), f"2 ({count})")
        self.act(lambda: body.send_keys(" "))
        self.assertTrue(self.driver.find_element(By.ID, "show-stop").get_attribute("disabled"))

    def test_hostile_replays_keep_the_page_usable(self):
        fixtures = os.path.join(SOURCE, "tests", "fixtures")
        huge = os.path.join(self.tmp, "fifty-megabyte-name.txt")
        with open(huge, "wb") as f:
            f.write(b"Quillmoor replay;Velky;2;3;3;3\n2003-10-03-09-00-00;create_world;NNNNNNNNN\n")
            f.write(b"2003-10-03-09-05-12;create_hq;" + b"x" * 50_000_000 + b";les;B1\n")
            f.write(b"2003-10-03-09-41-00;start\n")
        for path in sorted(os.path.join(fixtures, n) for n in os.listdir(fixtures)) + [huge]:
            with self.subTest(file=os.path.basename(path)):
                self.open(path)
                self.close_messages()
                for step in ("forward", "last", "back"):
                    if self.driver.find_element(By.ID, step).is_enabled():
                        self.click(step)
                        self.close_messages()
                # The layout holds: nothing wider than the window.
                width = self.driver.execute_script("return document.documentElement.scrollWidth")
                self.assertLessEqual(width, self.driver.execute_script("return window.innerWidth"))
        self.choose_player(0)
        self.screenshot("fifty-megabyte-name")

    def test_player_part_opens_the_replay_it_carries(self):
        player = os.path.join(os.path.dirname(PAGE), "quillmoor-replay-player.html")
        path = os.path.join(SOURCE, "examples", "typical-problems.txt")
        with open(path, "rb") as f:
            packed = base64.b64encode(gzip.compress(f.read(), mtime=0)).decode("ascii")
        with open(player, encoding="utf-8") as f:
            part = f.read()
        carrier = os.path.join(self.tmp, "carrier.html")
        with open(carrier, "w", encoding="utf-8") as f:
            f.write('<!DOCTYPE html><html lang="cs"><head><meta charset="utf-8"><title>t</title></head><body>'
                    '<h1>Jina stranka</h1><section id="replay">'
                    f'<script type="application/octet-stream" id="replay-data" data-encoding="gzip" data-event="7">{packed}</script>'
                    f'{part}</section></body></html>')
        self.pages.add("file://" + carrier)
        self.driver.get("file://" + carrier)
        self.wait(lambda d: d.execute_script("return document.body.dataset.carried === 'opened'"))
        # Opened at its event, with no box of the events on the way.
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, ".message"), [])
        self.check_against_dump(path, 7, "all")
        self.click("forward")
        self.close_messages()
        self.check_against_dump(path, 8, "all")

    @unittest.skipUnless(REPORT, "no quillmoor-report with the player given")
    def test_report_plays_its_game(self):
        path = os.path.join(SOURCE, "examples", "complete-game.txt")
        page = os.path.join(self.tmp, "report.html")
        subprocess.run([REPORT, path, "--at", "12", "-o", page], check=True)
        self.pages.add("file://" + page)
        self.driver.get("file://" + page)
        self.wait(lambda d: d.execute_script("return document.body.dataset.carried === 'opened'"))
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#replay #viewer")), 1)
        self.check_against_dump(path, 12, "all")
        self.click("forward")
        self.close_messages()
        self.check_against_dump(path, 13, "all")
        self.driver.execute_script("document.getElementById('replay').scrollIntoView()")
        self.screenshot("report-player")

    def test_phone_width(self):
        self.driver.set_window_size(390, 1000)
        self.open(os.path.join(SOURCE, "examples", "rules-tour.txt"))
        self.close_messages()
        self.click("forward")
        self.close_messages()
        width = self.driver.execute_script("return document.documentElement.scrollWidth")
        self.assertLessEqual(width, self.driver.execute_script("return window.innerWidth"))
        self.screenshot("phone-390")


if __name__ == "__main__":
    unittest.main(verbosity=2)
