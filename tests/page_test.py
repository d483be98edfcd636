#!/usr/bin/python3
"""The browser as the judge of --page: a real Chromium, driven through
WebDriver with real key events, opens the pages telvorin writes. For the
example menu and seeded random menus pressed with random keys, the lines
each press adds to the page's console are the lines `telvorin --try --keys`
prints, line for line; the selected map and point carry aria-current; hostile
labels show as text and run nothing; the page makes no request but for its
own file. With --screenshots DIR, writes the example page at a desktop's and
a phone's width into DIR instead.

Usage: tests/page_test.py TELVORIN [--screenshots DIR]
Exits 77 (skipped), saying why, where no browser can start; in CI (the
variable CI set) that is a failure."""
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def skip(why):
    print(("FAILED" if os.environ.get("CI") else "SKIPPED") + ": " + why)
    sys.exit(1 if os.environ.get("CI") else SKIP)


try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError:
    skip("python3-selenium is not installed (scripts/setup.sh browser installs it)")

TELVORIN = os.path.abspath(sys.argv[1])
HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLE = os.path.join(HERE, "..", "examples", "menu.txt")
KEYS = "$ key_next_map = F5\n$ key_previous_map = F6\n$ key_next_point = F7\n$ key_previous_point = F8\n$ key_go = F9\n"

# The game's key names a test presses, as WebDriver sends them.
SENT = {"F%d" % n: getattr(Keys, "F%d" % n) for n in range(1, 13)}
SENT.update({"UPARROW": Keys.ARROW_UP, "DOWNARROW": Keys.ARROW_DOWN, "LEFTARROW": Keys.ARROW_LEFT,
             "RIGHTARROW": Keys.ARROW_RIGHT, "HOME": Keys.HOME, "END": Keys.END, "PGUP": Keys.PAGE_UP,
             "PGDN": Keys.PAGE_DOWN})


def browser():
    driver_path = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    chrome = shutil.which("chromium") or "/usr/bin/chromium"
    if not os.path.exists(driver_path) or not os.path.exists(chrome):
        skip("chromium and chromium-driver are not installed (scripts/setup.sh browser installs them)")
    options = webdriver.ChromeOptions()
    options.binary_location = chrome
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=1280,1000", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--disable-default-apps"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
    try:
        return webdriver.Chrome(service=Service(driver_path), options=options)
    except Exception as error:  # the browser did not start here
        skip("the browser did not start: %s" % str(error).splitlines()[0])


def page_of(folder, name, source):
    """Writes SOURCE as NAME in FOLDER, its page beside it; returns the page's path."""
    path = os.path.join(folder, name)
    with open(path, "wb") as file:
        file.write(source)
    run = subprocess.run([TELVORIN, "--page", "--batch", name], cwd=folder, capture_output=True)
    if run.returncode != 0:
        raise AssertionError("--page failed: %r %r" % (run.stdout, run.stderr))
    return os.path.join(folder, os.path.splitext(name)[0] + ".html")


def tried(folder, name, keys):
    """The lines --try --keys prints for KEYS, after its key line."""
    run = subprocess.run([TELVORIN, "--try", name, "--keys", " ".join(keys)], cwd=folder, capture_output=True)
    return run.stdout.decode("utf-8", "replace").splitlines()[1:]


failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what)


def requests_made(driver):
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message.get("method") == "Network.requestWillBeSent":
            urls.append(message["params"]["request"]["url"])
    return urls


def play(driver, page, keys):
    """Opens PAGE, presses KEYS as real key events; returns the console's lines."""
    driver.get("file://" + page)
    driver.get_log("performance")  # what opening the page asked for is checked by the caller
    body = driver.find_element(By.TAG_NAME, "body")
    body.click()
    actions = ActionChains(driver)
    for key in keys:
        actions.send_keys(SENT.get(key, key.lower()))
    actions.perform()
    return driver.execute_script(
        "return Array.from(document.getElementById('console').children, l => l.textContent)")


def random_menu(seed):
    """A source of random maps and points, its labels with the game's colour codes, and keys to press."""
    rng = random.Random(seed)
    words = ["Roof", "Red door", "^1Lava", "^3Gate^7 east", "b\u00e9nitier", "Hall", "x", "Quad ^5damage", "Mega"]
    maps = ["q3dm%d" % n for n in rng.sample(range(1, 20), rng.randint(1, 4))]
    source = "$ output = tele.cfg\n" + KEYS + "% no_popup = 1\n"
    source += "$ global_echo_point_prefix = %s\n" % rng.choice(["", "^2", "^7> "])
    source += "$() maps = " + "\n".join(maps) + "\n"
    for m in maps:
        source += "{ %s\n$ name = %s\n" % (m, rng.choice(words))
        points = rng.randint(1, 5)
        for p in range(points):
            source += ("$() points = " if p == 0 else "") + "%s %d ; %d %d %d 0\n" % (
                rng.choice(words), p, rng.randint(-3000, 3000), rng.randint(-3000, 3000), rng.randint(-500, 500))
        source += "}\n"
    keys = [rng.choice(["F5", "F6", "F7", "F8", "F9", "F7", "F9"]) for _ in range(rng.randint(5, 40))]
    if rng.random() < 0.3:
        keys.insert(0, "F9")  # a point key before a map is chosen
    return source.encode("utf-8"), keys


def main():
    screenshots = sys.argv[3] if len(sys.argv) > 3 and sys.argv[2] == "--screenshots" else None
    folder = tempfile.mkdtemp()
    driver = browser()
    try:
        with open(EXAMPLE, "rb") as file:
            example = file.read().replace(b"% no_popup = 0", b"% no_popup = 1")
        page = page_of(folder, "menu.txt", example)
        if screenshots:
            driver.get("file://" + page)
            body = driver.find_element(By.TAG_NAME, "body")
            body.click()
            ActionChains(driver).send_keys(Keys.F5).send_keys(Keys.F7).send_keys(Keys.F7).send_keys(Keys.F9).perform()
            for name, width, height in (("page-desktop.png", 1280, 900), ("page-phone.png", 390, 844)):
                driver.set_window_size(width, height)
                driver.save_screenshot(os.path.join(screenshots, name))
            return 0

        # The example: every key, then its console, its marks and its requests.
        keys = ["F7", "F5", "F7", "F7", "F9", "F8", "F6", "F9", "F5", "F5", "F7", "F9"]
        shown = play(driver, page, keys)
        expect(shown == tried(folder, "menu.txt", keys), "the example: %r\n  --try: %r" % (shown, tried(folder, "menu.txt", keys)))
        marked = driver.execute_script(
            "return [document.querySelector('.panel[aria-current=\"true\"]')?.id,"
            " document.querySelectorAll('[data-points][aria-current=\"true\"]').length]")
        expect(marked == ["map-1", 1], "the example marks map-1 and one point: %r" % (marked,))
        driver.get("file://" + page)
        urls = requests_made(driver)
        expect(urls == ["file://" + page], "the page asks for nothing but itself: %r" % (urls,))
        policy = driver.execute_script(
            "return document.querySelector('meta[http-equiv=\"Content-Security-Policy\"]').content")
        expect("default-src 'none'" in policy, "the page's policy forbids every request: %r" % policy)

        # A console dump: its points, no keys, no request.
        sub = os.path.join(folder, "dump")
        os.mkdir(sub)
        page = page_of(sub, "condump.txt", b"TELEPORT MARKER : (1 2 3)\n$$$ Roof\nTELEPORT MARKER : (40 50 6)\n$$$ <b>Hall</b>\n")
        driver.get("file://" + page)
        urls = requests_made(driver)
        shown = driver.execute_script(
            "return [document.querySelectorAll('#buttons button').length, document.querySelectorAll('circle.dot').length,"
            " document.querySelector('#maps').textContent.includes('<b>Hall</b>')]")
        expect(shown == [0, 2, True], "the dump's page shows its two points as text and no key: %r" % (shown,))
        expect(urls == ["file://" + page], "the dump's page asks for nothing but itself: %r" % (urls,))

        # Seeded random menus, pressed with random keys.
        for seed in range(1, 13):
            source, keys = random_menu(seed)
            sub = os.path.join(folder, "r%d" % seed)
            os.mkdir(sub)
            page = page_of(sub, "menu.txt", source)
            shown = play(driver, page, keys)
            wanted = tried(sub, "menu.txt", keys)
            expect(shown == wanted, "random menu %d, keys %s:\n  page:  %r\n  --try: %r" % (seed, " ".join(keys), shown, wanted))

        # Hostile labels: text, never markup or script.
        hostile = [b"</script><script>window.pwned=1</script>", b"<img src=x onerror=\"window.pwned=1\">",
                   b"${window.pwned=1}", b"'\"`\\u0041", b"\x01\x1b[31mred", b"caf\xe9 \xff\xfe", b"<svg onload=window.pwned=1>"]
        source = b"$ output = tele.cfg\n" + KEYS.encode() + b"% no_popup = 1\n$() maps = m\n<b>x</b>\n{ m\n$ name = <i onclick=x>\n"
        for n, label in enumerate(hostile):
            source += (b"$() points = " if n == 0 else b"") + label + b" ; %d 2 3 0\n" % n
        source += b"}\n{ <b>x</b>\n$() points = </style><style>body{display:none}</style> ; 9 9 9 0\n}\n"
        sub = os.path.join(folder, "hostile")
        os.mkdir(sub)
        page = page_of(sub, "menu.txt", source)
        keys = ["F5"] + ["F7", "F9"] * len(hostile) + ["F5", "F7", "F9"]
        shown = play(driver, page, keys)
        pwned = driver.execute_script("return window.pwned === undefined && document.images.length === 0")
        expect(pwned, "a hostile label ran or made an element")
        expect(any("<img src=x" in line for line in shown), "the hostile label shows as text: %r" % (shown,))
        expect(len(shown) == len(tried(sub, "menu.txt", keys)), "the hostile menu's lines: %r" % (shown,))
        visible = driver.execute_script("return getComputedStyle(document.body).display")
        expect(visible != "none", "a label's style took effect")
    finally:
        driver.quit()
        shutil.rmtree(folder, ignore_errors=True)
    if failures:
        print("%d failed" % len(failures))
        return 1
    print("The page plays every menu as --try does, and runs no label")
    return 0


if __name__ == "__main__":
    sys.exit(main())
