"""Headless Chromium for the web tests, driven one command a line on standard input; each
command answers one line on standard output: "ok", a JSON value, or "error: ...".

  open URL                 load a page
  eval JS                  run JS (a function body: `return` gives the answer as JSON)
  key down|up NAME         a key on the keyboard, by its KeyboardEvent.code
  click SELECTOR           a click on the first element matching the CSS selector
  canvas PATH              the canvas's pixels as a PNG file
  cdp METHOD JSON          a Chrome DevTools Protocol command with its parameters; its result
  reload                   load the page again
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
        'Enter': Keys.ENTER}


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
