#!/usr/bin/python3
"""Times a page of a large menu: --page writing it, then headless Chromium
opening it and answering its first key (from the request to open it to the
console's first line). Usage: bench/page_open.py TELVORIN [MAPS] [POINTS]"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

telvorin = os.path.abspath(sys.argv[1])
maps, points = (int(sys.argv[2]), int(sys.argv[3])) if len(sys.argv) > 3 else (40, 100)
folder = tempfile.mkdtemp()
source = ("$ output = tele.cfg\n$ key_next_map = F5\n$ key_previous_map = F6\n$ key_next_point = F7\n"
          "$ key_previous_point = F8\n$ key_go = F9\n$() maps = " + "\n".join("m%d" % m for m in range(maps)) + "\n")
for m in range(maps):
    source += "{ m%d\n$() points = " % m + "".join(
        "Point %d ; %d %d %d 0\n" % (p, p * 37 % 2000, p * 91 % 2000, p % 300) for p in range(points)) + "}\n"
with open(os.path.join(folder, "big.txt"), "w") as file:
    file.write(source)
start = time.monotonic()
subprocess.run([telvorin, "--page", "--batch", "big.txt"], cwd=folder, check=True, capture_output=True)
written = time.monotonic() - start
options = webdriver.ChromeOptions()
for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"):
    options.add_argument(argument)
driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"), options=options)
try:
    start = time.monotonic()
    driver.get("file://" + os.path.join(folder, "big.html"))
    ActionChains(driver).send_keys(Keys.F5).perform()
    while not driver.execute_script("return document.getElementById('console').children.length"):
        pass
    answered = time.monotonic() - start
finally:
    driver.quit()
    shutil.rmtree(folder, ignore_errors=True)
print("page of %d points: written in %.0f ms (goal: under 1000), opened and its first key answered in %.0f ms "
      "(goal: under 1500)" % (maps * points, written * 1000, answered * 1000))
