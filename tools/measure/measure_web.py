#!/usr/bin/python3
"""Speed of the web game, measured in headless Chromium on this machine:

  the whole transfer of the page (each file gzip -9, as a static host serves it),
  the time from the player's gesture to the first frame (median of 5 cold starts),
  the page's main-thread busy time during a played race (Chromium's TaskDuration), and the
  longest single task in it (a task over 33 ms holds up a frame).

    tools/measure/measure_web.py [zip]      (default: dist/quibberzap-web.zip)

The zip is unpacked and served from a temporary folder on 127.0.0.1, as the tests do.
"""
import gzip
import os
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tests', 'web'))
import browser  # noqa: E402  (the tests' driver of headless Chromium)

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

STARTS = 5          # cold starts for the median
RACESECONDS = 20    # the stretch of play whose busy time is measured

# Set before the gesture: when the first key went down, and when the game first drew.
TIMING = """
window.addEventListener('keydown', () => { window.qzGesture = window.qzGesture || performance.now(); }, true);
const put = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (...args) {
  window.qzFirstFrame = window.qzFirstFrame || performance.now();
  return put.apply(this, args);
};
return true;
"""


def transfer(zippath):
    with zipfile.ZipFile(zippath) as z:
        sizes = {n: len(gzip.compress(z.read(n), compresslevel=9)) for n in z.namelist()}
    for name, size in sorted(sizes.items(), key=lambda kv: -kv[1]):
        print('  %-18s %9d bytes gzipped' % (name, size))
    return sum(sizes.values())


def wait(driver, js, seconds=60):
    until = time.time() + seconds
    while time.time() < until:
        value = driver.execute_script(js)
        if value:
            return value
    raise TimeoutError(js)


def open_page(url):
    driver = browser.start(tempfile.mkdtemp(prefix='qzmeasure'))
    driver.get(url)
    wait(driver, "return document.body.dataset.state == 'ready'")
    return driver


def first_frame(url):
    driver = open_page(url)
    try:
        driver.execute_script(TIMING)
        ActionChains(driver).send_keys(Keys.SPACE).perform()
        wait(driver, 'return window.qzFirstFrame')
        return driver.execute_script('return qzFirstFrame - qzGesture')
    finally:
        driver.quit()


def busy(driver):
    metrics = driver.execute_cdp_cmd('Performance.getMetrics', {})['metrics']
    return next(m['value'] for m in metrics if m['name'] == 'TaskDuration')


# Every task of the main thread over 50 ms (the browser's "long tasks"), from here on.
LONGTASKS = """
window.qzLongest = 0;
new PerformanceObserver((list) => {
  for (const e of list.getEntries()) qzLongest = Math.max(qzLongest, e.duration);
}).observe({type: 'longtask'});
return true;
"""


def race(url):
    driver = open_page(url)
    try:
        keys = ActionChains(driver)
        keys.send_keys('a').perform()
        # The title card takes Space from 0:10 on: held until the play picture shows.
        ActionChains(driver).key_down(Keys.SPACE).perform()
        wait(driver, "return qzGame && qzGame._WebCountedMs() > 11000", 40)
        ActionChains(driver).key_up(Keys.SPACE).perform()
        driver.execute_script(LONGTASKS)
        before, start = busy(driver), time.time()
        # Steering up and down, and Space now and then to start again after a crash.
        while time.time() - start < RACESECONDS:
            for key in (Keys.UP, Keys.DOWN, Keys.SPACE):
                ActionChains(driver).key_down(key).perform()
                time.sleep(0.4)
                ActionChains(driver).key_up(key).perform()
        share = (busy(driver) - before) / (time.time() - start)
        return share, driver.execute_script('return qzLongest')
    finally:
        driver.quit()


def main():
    zippath = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', '..', 'dist',
                                                                   'quibberzap-web.zip')
    site = tempfile.mkdtemp(prefix='qz web ')
    zipfile.ZipFile(zippath).extractall(site)
    server = subprocess.Popen([sys.executable, '-u', '-m', 'http.server', '0', '--bind',
                               '127.0.0.1'], cwd=site, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)
    try:
        port = int(server.stdout.readline().split(' port ')[1].split()[0])
        url = 'http://127.0.0.1:%d/' % port
        print('whole transfer: %.2f MB' % (transfer(zippath) / 1e6))
        times = [first_frame(url) for _ in range(STARTS)]
        print('gesture to first frame: median %.0f ms (%s)' %
              (statistics.median(times), ', '.join('%.0f' % t for t in times)))
        share, longest = race(url)
        print('main thread busy during a played race: %.1f%% of one core' % (100 * share))
        print('longest task in it: %s' % ('none over 50 ms' if not longest else '%.0f ms' % longest))
    finally:
        server.terminate()


if __name__ == '__main__':
    main()
