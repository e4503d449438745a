#!/usr/bin/python3
"""The web build played in headless Chromium as a player on a phone plays it.

The page is served on localhost and opened at a phone's portrait size with touch. The test
taps the play button, steers the first level to its win with a thumb on the on-screen
joystick, reloads the page, expects the second level next and turns the phone on its side.
Every tap and drag is a touch event of the browser; the page is only asked where its buttons
are and which level it shows, as a player would see them. Screenshots of each step go to the output folder and are checked
for the level drawn.

    browser_test.py SITE_DIR OUT_DIR [--frame-seconds N]
"""

import argparse
import base64
import functools
import http.server
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket
from PIL import Image

# A phone held upright: CSS pixels and device pixel ratio.
PHONE_WIDTH, PHONE_HEIGHT, PHONE_RATIO = 390, 844, 2


class Failure(Exception):
    pass


class Browser:
    """Headless Chromium driven over its DevTools protocol."""

    def __init__(self, profile):
        args = [
            shutil.which("chromium") or "chromium",
            "--headless=new",
            "--remote-debugging-port=0",
            "--user-data-dir=" + profile,
            # WebGL 2 on the CPU: there is no GPU on the test machines.
            "--use-angle=swiftshader",
            "--enable-unsafe-swiftshader",
            "--ignore-gpu-blocklist",
            "--no-first-run",
            "--no-default-browser-check",
            "--window-size=%d,%d" % (PHONE_WIDTH, PHONE_HEIGHT),
            "about:blank",
        ]
        # Chromium's sandbox refuses to run as root; only then is it turned off.
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.process.poll() is not None:
                raise Failure("chromium did not start")
            time.sleep(0.1)
        port = open(port_file).read().split()[0]
        with urllib.request.urlopen("http://127.0.0.1:%s/json/list" % port) as r:
            pages = [t for t in json.load(r) if t["type"] == "page"]
        self.socket = websocket.create_connection(pages[0]["webSocketDebuggerUrl"], timeout=60)
        self.next_id = 0
        self.console = []

    def close(self):
        try:
            self.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("method") == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", "")) for a in message["params"]["args"])
                self.console.append(text)
            elif message.get("id") == self.next_id:
                if "error" in message:
                    raise Failure("%s: %s" % (method, message["error"]))
                return message.get("result", {})

    def evaluate(self, expression):
        # While the page (re)loads there is briefly no context to evaluate in.
        for _ in range(100):
            try:
                result = self.call("Runtime.evaluate", expression=expression, returnByValue=True)
                break
            except Failure as e:
                if "navigated" not in str(e) and "context" not in str(e):
                    raise
                time.sleep(0.1)
        else:
            raise Failure("the page never came back to evaluate %s" % expression)
        if "exceptionDetails" in result:
            raise Failure("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def touch(self, kind, x=None, y=None):
        points = [] if x is None else [{"x": x, "y": y, "id": 1, "radiusX": 8, "radiusY": 8}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def screenshot(self, path):
        data = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        with open(path, "wb") as f:
            f.write(data)
        return Image.open(io.BytesIO(data)).convert("RGB")


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def wait_for(what, check, seconds, browser):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = check()
        if value:
            return value
        time.sleep(0.1)
    raise Failure("waited %d s for %s" % (seconds, what))


def ui_box(browser, path):
    return json.loads(browser.evaluate(
        "typeof Module !== 'undefined' && Module.calledRun ? "
        "Module.ccall('ragdoll_ui_box', 'string', ['string'], [%s]) : '{\"shown\":false}'"
        % json.dumps(path)))


def level(browser):
    return browser.evaluate(
        "typeof Module !== 'undefined' && Module.calledRun ? Module.ccall('ragdoll_level', "
        "'number', [], []) : -1")


def tap(browser, path):
    box = wait_for("\"%s\" on the screen" % path, lambda: ui_box(browser, path)
                   if ui_box(browser, path)["shown"] else None, 60, browser)
    x, y = box["x"] + box["w"] / 2, box["y"] + box["h"] / 2
    browser.touch("touchStart", x, y)
    time.sleep(0.15)
    browser.touch("touchEnd")


def check_drawn(image, what):
    """A drawn level: most of the screen covered, in many colours, not one flat fill."""
    small = image.resize((image.width // 8, image.height // 8))
    colours = small.getcolors(1 << 16) or []
    if len(colours) < 40:
        raise Failure("%s: only %d colours on the screen" % (what, len(colours)))
    black = sum(n for n, c in colours if max(c) < 12)
    if black > 0.5 * small.width * small.height:
        raise Failure("%s: the screen is mostly black" % what)


def difference(a, b):
    """Mean absolute difference of two screenshots per channel, 0 to 255."""
    a = a.resize((PHONE_WIDTH // 4, PHONE_HEIGHT // 4)).convert("L")
    b = b.resize((PHONE_WIDTH // 4, PHONE_HEIGHT // 4)).convert("L")
    pa, pb = a.getdata(), b.getdata()
    return sum(abs(x - y) for x, y in zip(pa, pb)) / len(pa)


def steer_to_win(browser, seconds):
    """Thumb down on the lower half, pushed up (forward), held until the win card shows."""
    x, y = PHONE_WIDTH / 2, PHONE_HEIGHT * 0.75
    browser.touch("touchStart", x, y)
    for step in range(1, 7):
        time.sleep(0.05)
        browser.touch("touchMove", x, y - 12 * step)
    try:
        wait_for("the win card", lambda: ui_box(browser, "WinPanel")["shown"], seconds, browser)
    finally:
        browser.touch("touchEnd")


def run(site, out, frame_seconds):
    os.makedirs(out, exist_ok=True)
    server = serve(site)
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    profile = tempfile.mkdtemp(prefix="ragdoll-browser-")
    browser = Browser(profile)
    report = {}
    try:
        browser.call("Runtime.enable")
        browser.call("Page.enable")
        browser.call("Emulation.setDeviceMetricsOverride", width=PHONE_WIDTH, height=PHONE_HEIGHT,
                     deviceScaleFactor=PHONE_RATIO, mobile=True)
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        browser.call("Page.navigate", url=url)

        # A fresh browser profile: the game starts at the first level.
        wait_for("the play button", lambda: ui_box(browser, "StartPanel/PlayButton")["shown"],
                 120, browser)
        if level(browser) != 0:
            raise Failure("a fresh page starts at level %d, not 0" % level(browser))
        canvas = browser.evaluate("[Module.canvas.width, Module.canvas.height]")
        if canvas != [PHONE_WIDTH * PHONE_RATIO, PHONE_HEIGHT * PHONE_RATIO]:
            raise Failure("the canvas is %s pixels, not the phone's screen" % canvas)
        title = browser.screenshot(os.path.join(out, "1-title.png"))
        check_drawn(title, "the title screen")

        tap(browser, "StartPanel/PlayButton")
        wait_for("the level in play", lambda: not ui_box(browser, "StartPanel")["shown"], 30,
                 browser)
        wait_for("the sound to start after the first touch", lambda: browser.evaluate(
            "Module.SDL2 && Module.SDL2.audioContext && "
            "Module.SDL2.audioContext.state === 'running'"), 5, browser)
        time.sleep(1)
        browser.evaluate("Module.ccall('ragdoll_take_frame_ms', 'number', [], [])")
        first = browser.screenshot(os.path.join(out, "2-level-1.png"))
        check_drawn(first, "level 1")

        # Frame time: the level standing, the player still, for a few seconds.
        browser.evaluate("window.framesSeen = 0; (function count() { window.framesSeen++; "
                         "requestAnimationFrame(count); })()")
        time.sleep(frame_seconds)
        report["work_ms_per_frame"] = round(
            browser.evaluate("Module.ccall('ragdoll_take_frame_ms', 'number', [], [])"), 2)
        report["frames_per_second"] = round(browser.evaluate("window.framesSeen") / frame_seconds, 1)

        steer_to_win(browser, 40)
        won = browser.screenshot(os.path.join(out, "3-level-1-won.png"))
        check_drawn(won, "the win card")
        wait_for("the saved game in IndexedDB", lambda: browser.evaluate(
            "Module.ragdollUserData.writes > 0 && !Module.ragdollUserData.busy"), 20, browser)

        # A reload resumes where the player got to.
        browser.console.clear()
        browser.call("Page.reload")
        wait_for("the play button after the reload",
                 lambda: ui_box(browser, "StartPanel/PlayButton")["shown"], 120, browser)
        if level(browser) != 1:
            raise Failure("after the reload the game shows level %d, not 1" % level(browser))
        tap(browser, "StartPanel/PlayButton")
        wait_for("level 2 in play", lambda: not ui_box(browser, "StartPanel")["shown"], 30,
                 browser)
        time.sleep(1)
        second = browser.screenshot(os.path.join(out, "4-level-2.png"))
        check_drawn(second, "level 2")
        if difference(first, second) < 2:
            raise Failure("level 2 looks the same as level 1")
        if not any("Level_Start 1" in line for line in browser.console):
            raise Failure("the game did not report the start of level 2")

        # Turned on its side, the page follows: the canvas takes the new shape.
        browser.call("Emulation.setDeviceMetricsOverride", width=PHONE_HEIGHT, height=PHONE_WIDTH,
                     deviceScaleFactor=PHONE_RATIO, mobile=True,
                     screenOrientation={"type": "landscapePrimary", "angle": 90})
        wanted = [PHONE_HEIGHT * PHONE_RATIO, PHONE_WIDTH * PHONE_RATIO]
        wait_for("the canvas to follow the rotation", lambda: browser.evaluate(
            "[Module.canvas.width, Module.canvas.height]") == wanted, 10, browser)
        time.sleep(0.5)
        check_drawn(browser.screenshot(os.path.join(out, "5-level-2-landscape.png")),
                    "level 2 on its side")
    except Failure as e:
        lines = "\n  ".join(browser.console[-25:])
        raise Failure("%s\nthe page's last lines:\n  %s" % (e, lines)) from None
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    return report


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("out")
    parser.add_argument("--frame-seconds", type=float, default=5)
    options = parser.parse_args()
    try:
        report = run(options.site, options.out, options.frame_seconds)
    except Failure as e:
        print("browser test FAILED: %s" % e)
        return 1
    print("browser test passed: %s" % json.dumps(report))
    return 0


if __name__ == "__main__":
    sys.exit(main())
