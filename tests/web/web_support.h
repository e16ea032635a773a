// The web game in headless Chromium: its zip unpacked and served on 127.0.0.1, the browser
// driven by tests/web/browser.py, and what the browser plays recorded through a private
// PulseAudio server.
#pragma once

#include <allegro.h>
#include <functional>
#include <string>
#include <vector>

// How a Site serves the game: as the host's whole site, the packed files labelled
// Content-Encoding: gzip as some hosts do, or in a folder of the host's site.
enum class Hosting { PLAIN, GZIPENCODED, SUBFOLDER };

// The zip unpacked into a fresh folder whose path has spaces, served by python3's http.server
// (tests/web/serve.py, which never compresses) on a free port of 127.0.0.1. Removed and stopped
// in the destructor.
class Site
{
  public:
    explicit Site(const std::string &zip, Hosting hosting = Hosting::PLAIN);
    ~Site();
    bool ok() const { return port > 0; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    const std::string &folder() const { return dir; } // the unpacked files
    void Stop();                                      // the host goes away; the files stay
    struct Sent {
        long bytes; // headers and body
        int status;
        std::string path; // as asked for, from the site's root: "/index.html"
    };
    std::vector<Sent> Log() const; // every response sent so far

  private:
    std::string root, dir;
    std::string path = "/"; // of the game's folder on the host
    int pid = -1, port = 0;
};

// A private PulseAudio server with one null sink, whose monitor parec records from the moment
// Record is called, mono at the rate the recordings are compared at. Stopped in the destructor.
class Pulse
{
  public:
    Pulse();
    ~Pulse();
    bool ok() const { return ready; }
    std::string server() const { return "unix:" + dir + "/native"; } // for PULSE_SERVER
    void Record();
    double RecordedSeconds() const;
    // Waits until the recording holds `seconds`, at most that long and a minute more.
    bool WaitForSeconds(double seconds) const;
    std::vector<float> Recording() const; // what was recorded so far

  private:
    std::string dir;
    int daemon = -1, parec = -1;
    bool ready = false;
};

// Headless Chromium, one per test, with a fresh user-data folder and, if `pulseserver` is not
// empty, its sound sent there.
class Browser
{
  public:
    explicit Browser(const std::string &pulseserver = "");
    ~Browser();
    bool ok() const { return started; }
    // One command of browser.py; its answer line.
    std::string Do(const std::string &command);
    // A JavaScript function body run in the page; its result as JSON.
    std::string Eval(const std::string &js) { return Do("eval " + js); }
    std::string State() { return Eval("return document.body.dataset.state"); }
    void Key(const char *code, bool down)
    {
        Do(std::string("key ") + (down ? "down " : "up ") + code);
    }
    void Tap(const char *code)
    {
        Key(code, true);
        Key(code, false);
    }
    // The canvas as a 32-bit memory bitmap (Allegro must be running); nullptr on failure.
    BITMAP *Canvas();
    // Canvas pictures until one satisfies `wanted` or `seconds` pass: the match (the caller
    // destroys it) or nullptr.
    BITMAP *WaitForCanvas(double seconds, const std::function<bool(BITMAP *)> &wanted);
    // Waits up to `seconds` for Eval(js) to answer `answer`.
    bool WaitFor(double seconds, const std::string &js, const std::string &answer);

  private:
    int pid = -1, in = -1, out = -1;
    std::string userdata, pending;
    bool started = false;
    std::string ReadLine();
};

// The zip the first web test made.
std::string WebZip();
