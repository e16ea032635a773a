"""Headless Chromium for the web tests, driven one command a line on standard input; each
command answers one line on standard output: "ok", a JSON value, or "error: ...".

  open URL                 load a page
  eval JS                  run JS (a function body: `return` gives the answer as JSON)
  key down|up NAME         a key on the keyboard, by its KeyboardEvent.code
  click SELECTOR           a click on the first element matching the CSS selector
  canvas PATH              the canvas's pixels as a PNG file
  cdp METHOD JSON          a Chrome DevTools Protocol command with its parameters; its result
  reload                   load the page again
  shot PATH                the page as it shows, as a PNG file
  phone W H                from now on a phone's screen of W x H CSS px (3 pixels to one) with
                           a touch screen
  touch TYPE [ID@AT ...]   one touch event, TYPE start, move, end or cancel: start and move
                           name every finger on the screen (ID a number; AT "x,y" in CSS px
                           or a CSS selector, whose element's middle is touched), end the one
                           finger that lifts or none for all
  inject JS                run JS in every page opened from now on, before its own scripts
  quit

Started with the user-data folder as its argument; PULSE_SERVER in the environment takes its
sound.
"""
import base64
import json
import sys

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--window-size=1024,768', '--hide-scrollbars']
KEYS = {'ArrowUp': Keys.UP, 'ArrowDown': Keys.DOWN, 'ArrowLeft': Keys.LEFT,
        'ArrowRight': Keys.RIGHT, 'Space': Keys.SPACE, 'Escape': Keys.ESCAPE,
        'Enter': Keys.RETURN}


def start(userdata):
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for flag in FLAGS + ['--user-data-dir=' + userdata]:
        options.add_argument(flag)
    driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
    driver.execute_cdp_cmd('Performance.enable', {})
    return driver


def keyname(code):
    if code in KEYS:
        return KEYS[code]
    if code.startswith('Key') and len(code) == 4:
        return code[3].lower()
    raise ValueError('no such key: ' + code)


def touchpoint(driver, item):
    ident, _, at = item.partition('@')
    x, comma, y = at.partition(',')
    if comma and x.replace('.', '').isdigit():
        return {'id': int(ident), 'x': float(x), 'y': float(y)}
    r = driver.execute_script('const r = document.querySelector(arguments[0]).getBoundingClientRect();'
                              'return [r.left + r.width / 2, r.top + r.height / 2]', at)
    return {'id': int(ident), 'x': r[0], 'y': r[1]}


def run(driver, line):
    word, _, rest = line.partition(' ')
    if word == 'open':
        driver.get(rest)
    elif word == 'eval':
        return json.dumps(driver.execute_script(rest))
    elif word == 'key':
        updown, name = rest.split(' ', 1)
        chain = ActionChains(driver)
        (chain.key_down if updown == 'down' else chain.key_up)(keyname(name))
        chain.perform()
    elif word == 'click':
        driver.find_element(By.CSS_SELECTOR, rest).click()
    elif word == 'canvas':
        url = driver.execute_script("return document.getElementById('screen').toDataURL('image/png')")
        with open(rest, 'wb') as f:
            f.write(base64.b64decode(url.split(',', 1)[1]))
    elif word == 'cdp':
        method, _, params = rest.partition(' ')
        return json.dumps(driver.execute_cdp_cmd(method, json.loads(params or '{}')))
    elif word == 'reload':
        driver.refresh()
    elif word == 'shot':
        shot = driver.execute_cdp_cmd('Page.captureScreenshot', {'format': 'png'})
        with open(rest, 'wb') as f:
            f.write(base64.b64decode(shot['data']))
    elif word == 'phone':
        width, height = (int(n) for n in rest.split())
        driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': 3, 'mobile': True})
        driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                               {'enabled': True, 'maxTouchPoints': 5})
    elif word == 'touch':
        kind, *points = rest.split(' ')
        driver.execute_cdp_cmd('Input.dispatchTouchEvent', {
            'type': 'touch' + kind.capitalize(),
            'touchPoints': [touchpoint(driver, p) for p in points]})
    elif word == 'inject':
        driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': rest})
    else:
        raise ValueError('no such command: ' + word)
    return 'ok'


def main():
    driver = start(sys.argv[1])
    print('ok', flush=True)
    try:
        for line in sys.stdin:
            line = line.rstrip('\n')
            if line == 'quit':
                break
            try:
                answer = run(driver, line)
            except Exception as e:  # the test reads the failure and says what went wrong
                answer = 'error: ' + ' '.join(str(e).split())
            print(answer, flush=True)
    finally:
        driver.quit()


if __name__ == '__main__':
    main()
