#!/usr/bin/python3
"""Speed of the web game, measured in headless Chromium on this machine:

  the bytes a first visit fetches from a host that does not compress (all of them, the service
  worker's own fetches too), and the whole transfer from one that compresses (each file
  gzip -9),
and, as this machine runs it and with Chromium's CPU slowed four times (a slower phone):
  the time from the player's gesture to the first frame (median of 5 cold starts),
  the frames a second drawn during a played race (on average, and its slowest second),
  the page's main-thread busy time during it (Chromium's TaskDuration), and the longest single
  task in it (a task over 33 ms holds up a frame).

    tools/measure/measure_web.py [zip]      (default: dist/quibberzap-web.zip)

The zip is unpacked and served from a temporary folder on 127.0.0.1 by the tests' host
(tests/web/serve.py), as the tests do.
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
SLOWER = 4          # how many times slower the phone's CPU is than this machine's

# Set before the gesture: when the first key went down, and when the game drew each frame.
TIMING = """
window.qzFrames = [];
window.addEventListener('keydown', () => { window.qzGesture = window.qzGesture || performance.now(); }, true);
const put = CanvasRenderingContext2D.prototype.putImageData;
CanvasRenderingContext2D.prototype.putImageData = function (...args) {
  window.qzFirstFrame = window.qzFirstFrame || performance.now();
  qzFrames.push(performance.now());
  return put.apply(this, args);
};
return true;
"""

# Whether the service worker controls the page and this release's cache holds every file.
KEPT = """
return (async () => {
  if (!navigator.serviceWorker.controller || !(await caches.has(QZRELEASE))) return false;
  return (await (await caches.open(QZRELEASE)).keys()).length === QZFILES.length;
})()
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


def sent(log):
    """The bytes the host sent so far, and each file's share."""
    files = {}
    with open(log) as f:
        for line in f:
            size, _, path = line.split(' ', 2)
            files[path.strip()] = files.get(path.strip(), 0) + int(size)
    return files


def first_visit(url, log):
    """A first visit, until the service worker keeps every file: the bytes the host sent."""
    driver = open_page(url)
    try:
        wait(driver, KEPT, 120)
        files = sent(log)
    finally:
        driver.quit()
    for name, size in sorted(files.items(), key=lambda kv: -kv[1]):
        print('  %-22s %9d bytes sent' % (name, size))
    return sum(files.values())


def open_page(url, slower=1):
    driver = browser.start(tempfile.mkdtemp(prefix='qzmeasure'))
    driver.get(url)
    wait(driver, "return document.body.dataset.state == 'ready'")
    driver.execute_cdp_cmd('Emulation.setCPUThrottlingRate', {'rate': slower})
    return driver


def first_frame(url, slower):
    driver = open_page(url, slower)
    try:
        driver.execute_script(TIMING)
        ActionChains(driver).send_keys(Keys.SPACE).perform()
        wait(driver, 'return window.qzFirstFrame')
        return driver.execute_script('return qzFirstFrame - qzGesture')
    finally:
        driver.quit()


def rates(frames):
    """Frames a second over the whole stretch, and in its slowest whole second."""
    if len(frames) < 2:
        return 0, 0
    seconds = (frames[-1] - frames[0]) / 1000
    slowest = min(sum(1 for t in frames if start <= t < start + 1000)
                  for start in range(int(frames[0]), int(frames[-1]) - 1000, 100))
    return (len(frames) - 1) / seconds, slowest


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


def race(url, slower):
    driver = open_page(url, slower)
    try:
        keys = ActionChains(driver)
        keys.send_keys('a').perform()
        # The title card takes Space from 0:10 on: held until the play picture shows.
        ActionChains(driver).key_down(Keys.SPACE).perform()
        wait(driver, "return window.qzGame && qzGame._WebCountedMs() > 11000", 60 * slower)
        ActionChains(driver).key_up(Keys.SPACE).perform()
        driver.execute_script(LONGTASKS)
        driver.execute_script(TIMING)
        before, start = busy(driver), time.time()
        # Steering up and down, and Space now and then to start again after a crash.
        while time.time() - start < RACESECONDS:
            for key in (Keys.UP, Keys.DOWN, Keys.SPACE):
                ActionChains(driver).key_down(key).perform()
                time.sleep(0.4)
                ActionChains(driver).key_up(key).perform()
        share = (busy(driver) - before) / (time.time() - start)
        fps, slowest = rates(driver.execute_script('return qzFrames'))
        return share, driver.execute_script('return qzLongest'), fps, slowest
    finally:
        driver.quit()


def main():
    zippath = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', '..', 'dist',
                                                                   'quibberzap-web.zip')
    site = tempfile.mkdtemp(prefix='qz web ')
    log = os.path.join(tempfile.mkdtemp(prefix='qzsent'), 'sent.log')
    zipfile.ZipFile(zippath).extractall(site)
    server = subprocess.Popen(['/usr/bin/python3', '-u',
                               os.path.join(HERE, '..', '..', 'tests', 'web', 'serve.py'), log],
                              cwd=site, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              text=True)
    try:
        port = int(server.stdout.readline().split(' port ')[1].split()[0])
        url = 'http://127.0.0.1:%d/' % port
        print('a first visit, from a host that does not compress: %.2f MB' %
              (first_visit(url, log) / 1e6))
        print('whole transfer, from a host that compresses: %.2f MB' % (transfer(zippath) / 1e6))
        for slower in (1, SLOWER):
            print('-- the CPU %s' % ('as it is' if slower == 1 else '%d times slower' % slower))
            times = [first_frame(url, slower) for _ in range(STARTS)]
            print('gesture to first frame: median %.0f ms (%s)' %
                  (statistics.median(times), ', '.join('%.0f' % t for t in times)))
            share, longest, fps, slowest = race(url, slower)
            print('frames a second during a played race: %.1f on average, %d in its slowest '
                  'second' % (fps, slowest))
            print('main thread busy during it: %.1f%% of one core' % (100 * share))
            print('longest task in it: %s' %
                  ('none over 50 ms' if not longest else '%.0f ms' % longest))
    finally:
        server.terminate()


if __name__ == '__main__':
    main()
