#!/usr/bin/env python3
"""The page's speed and size in headless Chromium (a benchmark, not a test):

  web_page_bench.py PAGE WRITE_GENERATED_REPLAY

prints the page's size, the time from choosing the 32,767-event replay to its first event
on show, and the median of 10 back steps at its end (each rebuilds 32,766 events). Times
are taken inside the page (performance.now) around the user's action and the page's
answer, the browser's own overhead of a click included.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
sys.argv[1:1] = [""] * 6  # page_test's own arguments, which it takes off
import page_test  # noqa: E402

PAGE, WRITE_GENERATED = sys.argv[1:3]


def main():
    tmp = tempfile.mkdtemp(prefix="qm-page-bench-")
    try:
        replay = os.path.join(tmp, "generated-32767.txt")
        subprocess.run([WRITE_GENERATED, replay], check=True)
        driver = page_test.start_browser(os.path.join(tmp, "profile"))
        try:
            opens = []
            backs = []
            for _ in range(5):
                driver.get("file://" + os.path.abspath(PAGE))
                while driver.execute_script("return document.body.dataset.ready") != "true":
                    time.sleep(0.01)
                driver.execute_script("""
                    window.qmOpened = null;
                    document.getElementById('replay-file').addEventListener('change', () => { window.qmChosen = performance.now(); }, {capture: true});
                    new MutationObserver(() => { if (window.qmOpened === null && window.qmChosen) window.qmOpened = performance.now(); })
                        .observe(document.body, {attributes: true, attributeFilter: ['data-shown']});""")
                driver.find_element("id", "replay-file").send_keys(replay)
                while driver.execute_script("return window.qmOpened") is None:
                    time.sleep(0.01)
                opens.append(driver.execute_script("return window.qmOpened - window.qmChosen"))
            driver.execute_script("document.getElementById('last').click()")
            for _ in range(10):
                backs.append(driver.execute_script("""
                    const t0 = performance.now();
                    document.getElementById('back').click();
                    const t = performance.now() - t0;
                    document.getElementById('forward').click();
                    return t;"""))
            counter = driver.find_element("id", "counter").text
        finally:
            driver.quit()
        print(f"page size: {os.path.getsize(PAGE)} bytes")
        print(f"open the 32,767-event replay: median {statistics.median(opens):.0f} ms of {len(opens)} "
              f"({', '.join(f'{t:.0f}' for t in opens)})")
        print(f"back step at its end: median {statistics.median(backs):.1f} ms of {len(backs)} "
              f"({', '.join(f'{t:.0f}' for t in backs)}); shown at the end: {counter}")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
