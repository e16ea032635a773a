// The web page as an installable app in headless Chromium: what a host that does not compress
// sends, the bar on either kind of host, the manifest, play with no network after the first
// visit, and a new release taking the old one's place whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/e2e_support.h"
#include "tests/support/files.h"
#include "tests/support/headless.h"
#include "tests/web/web_support.h"

namespace fs = std::filesystem;

namespace
{

constexpr double LOADSECONDS = 60;  // the page fetching and compiling the game
constexpr double CARDSECONDS = 40;  // from the gesture to the opening card
constexpr double KEEPSECONDS = 120; // the service worker keeping every file
constexpr long MOSTBYTES = 3000000; // a first visit, all it fetches, from any host
constexpr const char *READY = "\"ready\"", *OVER = "\"over\"";
constexpr const char *STATE = "return document.body.dataset.state";

// Whether the service worker controls the page and this release's cache holds every file.
constexpr const char *KEPT =
    "return (async () => {"
    "  if (!navigator.serviceWorker.controller || !(await caches.has(QZRELEASE))) return false;"
    "  const cache = await caches.open(QZRELEASE);"
    "  return (await cache.keys()).length === QZFILES.length;"
    "})()";

class Offline : public ::testing::Test
{
  protected:
    void SetUp() override { StartAllegroOnly(); }

    void Open(Browser &browser, Site &site)
    {
        ASSERT_TRUE(site.ok());
        ASSERT_TRUE(browser.ok());
        ASSERT_EQ(browser.Do("open " + site.url()), "ok");
        ASSERT_TRUE(browser.WaitFor(LOADSECONDS, STATE, READY)) << browser.State();
    }

    // Space starts a run, which shows its opening card; Esc ends it.
    void Plays(Browser &browser)
    {
        browser.Tap("Space");
        BITMAP *card = browser.WaitForCanvas(CARDSECONDS, OpeningCard);
        ASSERT_NE(card, nullptr) << "no opening card";
        destroy_bitmap(card);
        browser.Tap("Escape");
        EXPECT_TRUE(browser.WaitFor(10, STATE, OVER));
    }
};

std::string Sha256(const std::string &path)
{
    return CommandOutput("sha256sum < \"" + path + "\"").substr(0, 64);
}

} // namespace

// The first visit, everything it fetches, the service worker's own fetches too, from a host
// that sends the files as they are: at most 3 MB, and the big files only once.
TEST_F(Offline, AFirstVisitToAHostThatDoesNotCompressFetchesAtMostThreeMegabytes)
{
    Site site(WebZip());
    Browser browser;
    Open(browser, site);
    ASSERT_TRUE(browser.WaitFor(KEEPSECONDS, KEPT, "true")) << "the files were not kept";

    long total = 0;
    for (const Site::Sent &s : site.Log()) {
        std::printf("%8ld %d %s\n", s.bytes, s.status, s.path.c_str());
        total += s.bytes;
    }
    std::printf("sent %ld bytes\n", total);
    EXPECT_LE(total, MOSTBYTES);
    for (const char *big : {"quibberzap.wasm.gz", "quibberzap.data.gz"}) {
        int times = 0;
        long bytes = 0;
        for (const Site::Sent &s : site.Log())
            if (s.path == std::string("/") + big) times++, bytes = s.bytes;
        EXPECT_EQ(times, 1) << big << " was fetched more than once";
        // The host sent the file as it is, not compressed again.
        EXPECT_GE(bytes, long(fs::file_size(site.folder() + "/" + big))) << big;
    }
}

// After a first visit the page reloads and plays with the host gone; here from a folder of the
// host's site whose name has spaces, where every address the page and its worker use is relative.
TEST_F(Offline, TheSecondVisitPlaysWithNoNetwork)
{
    Site site(WebZip(), Hosting::SUBFOLDER);
    Browser browser;
    Open(browser, site);
    ASSERT_TRUE(browser.WaitFor(KEEPSECONDS, KEPT, "true")) << "the files were not kept";
    site.Stop();
    ASSERT_EQ(browser.Do("reload"), "ok");
    ASSERT_TRUE(browser.WaitFor(LOADSECONDS, STATE, READY)) << browser.State();
    Plays(browser);
}

// The bar counts the bytes as the host sends them, whether the page gets them packed or, from a
// host that labels the packed files gzip-encoded, already unpacked by the browser: it grows
// and is full only once all are in; either way the game plays.
TEST_F(Offline, TheBarTellsTheTruthOnEitherHostAndThePagePlays)
{
    // The bar's width as each piece of a file comes in, before the page counts it.
    constexpr const char *WIDTHS =
        "{\"source\": \"window.qzWidths = [];"
        "const read = ReadableStreamDefaultReader.prototype.read;"
        "ReadableStreamDefaultReader.prototype.read = function () {"
        "  return read.call(this).then((r) => {"
        "    const bar = document.getElementById('bar');"
        "    if (!r.done) qzWidths.push(parseFloat(bar.style.width) || 0);"
        "    return r;"
        "  });"
        "};\"}";
    // Whether it only grew, whether it was full only once the last piece was counted; and how
    // many pieces there were, for the record.
    constexpr const char *VERDICT =
        "const w = qzWidths, full = 100;"
        "return [w.every((x, i) => i === 0 || x >= w[i - 1]),"
        "        w.every((x) => x < full) &&"
        "        parseFloat(document.getElementById('bar').style.width) >= full, w.length]";
    for (const Hosting hosting : {Hosting::PLAIN, Hosting::GZIPENCODED}) {
        SCOPED_TRACE(hosting == Hosting::PLAIN ? "a plain host"
                                               : "a host that labels them gzip-encoded");
        Site site(WebZip(), hosting);
        Browser browser;
        ASSERT_TRUE(browser.ok());
        ASSERT_NE(browser.Do(std::string("cdp Page.addScriptToEvaluateOnNewDocument ") + WIDTHS)
                      .rfind("error", 0),
                  0u);
        Open(browser, site);
        const std::string verdict = browser.Eval(VERDICT);
        EXPECT_EQ(verdict.rfind("[true, true, ", 0), 0u) << verdict;
        Plays(browser);
    }
}

// The manifest as Chromium reads it: no errors, nothing in the way of installing the page, and
// its icons at the sizes it names.
TEST_F(Offline, TheManifestMakesThePageInstallable)
{
    Site site(WebZip());
    Browser browser;
    Open(browser, site);
    ASSERT_TRUE(browser.WaitFor(KEEPSECONDS, KEPT, "true"));
    const std::string manifest = browser.Do("cdp Page.getAppManifest {}");
    EXPECT_NE(manifest.find("\"errors\": []"), std::string::npos) << manifest;
    // As Chromium parsed it.
    for (const char *field :
         {"\"name\": \"QUIBBERZAP\"", "\"display\": \"kFullscreen\"",
          "\"orientation\": \"LANDSCAPE\"", "\"backgroundColor\": \"rgba(0,0,0,1)\"",
          "\"themeColor\": \"rgba(0,0,0,1)\"", "icon-192.png\"", "icon-512.png\""})
        EXPECT_NE(manifest.find(field), std::string::npos) << field << " in " << manifest;
    const std::string installable = browser.Do("cdp Page.getInstallabilityErrors {}");
    EXPECT_EQ(installable, "{\"installabilityErrors\": []}");
    EXPECT_EQ(browser.Eval("return (async () => {"
                           "  const m = await (await fetch('manifest.json')).json(), seen = [];"
                           "  for (const icon of m.icons) {"
                           "    const i = new Image();"
                           "    i.src = icon.src;"
                           "    await i.decode();"
                           "    seen.push(icon.sizes === i.naturalWidth + 'x' + i.naturalHeight);"
                           "  }"
                           "  return seen;"
                           "})()"),
              "[true, true]");
}

// A second release at the same address: the next visit still runs the first whole while the
// second is kept beside it, then takes the first's place; the visit after runs the second, every
// file of it, and the first release's cache is gone.
TEST_F(Offline, ANewReleaseReplacesTheOldWhole)
{
    // This release's name, the title and every kept file's SHA-256 as "file": "hex".
    constexpr const char *RUNNING =
        "return (async () => {"
        "  const cache = await caches.open(QZRELEASE), sums = {};"
        "  for (const f of QZFILES) {"
        "    const r = await cache.match(f);"
        "    const d = new Uint8Array(await crypto.subtle.digest('SHA-256', await "
        "r.arrayBuffer()));"
        "    sums[f] = Array.from(d, (b) => b.toString(16).padStart(2, '0')).join('');"
        "  }"
        "  return [QZRELEASE, document.title, sums];"
        "})()";
    Site site(WebZip());
    Browser browser;
    Open(browser, site);
    ASSERT_TRUE(browser.WaitFor(KEEPSECONDS, KEPT, "true"));
    const std::string first = browser.Eval("return QZRELEASE");

    // The second release: another title and style, named anew as the packer does.
    const std::string dir = site.folder();
    std::stringstream html;
    html << std::ifstream(dir + "/index.html").rdbuf();
    std::string page = html.str();
    const size_t title = page.find("<title>QUIBBERZAP</title>");
    ASSERT_NE(title, std::string::npos);
    page.replace(title, 25, "<title>QUIBBERZAP II</title>");
    std::ofstream(dir + "/index.html") << page;
    std::ofstream(dir + "/page.css", std::ios::app) << "/* the second release */\n";
    // It prints the new release's name.
    const std::string said =
        CommandOutput("\"" QZ_SOURCEDIR "/tools/package/webrelease.sh\" \"" + dir + "\"");
    ASSERT_FALSE(said.empty());
    const std::string name = said.substr(0, said.find_first_of(" \n"));
    const std::string second = std::string("\"") + name + "\"";
    ASSERT_NE(second, first);

    ASSERT_EQ(browser.Do("reload"), "ok");
    ASSERT_TRUE(browser.WaitFor(LOADSECONDS, STATE, READY)) << browser.State();
    EXPECT_EQ(browser.Eval("return [QZRELEASE, document.title]"), "[" + first + ", \"QUIBBERZAP\"]")
        << "the next visit did not run the first release whole";
    ASSERT_TRUE(browser.WaitFor(KEEPSECONDS, "return caches.keys()", "[" + second + "]"))
        << "the second release did not take the first's place";

    ASSERT_EQ(browser.Do("reload"), "ok");
    ASSERT_TRUE(browser.WaitFor(LOADSECONDS, STATE, READY)) << browser.State();
    const std::string running = browser.Eval(RUNNING);
    EXPECT_EQ(running.rfind("[" + second + ", \"QUIBBERZAP II\", ", 0), 0u) << running;
    int files = 0;
    for (const auto &f : fs::directory_iterator(dir)) {
        const std::string file = f.path().filename().string();
        if (file == "sw.js") continue; // the worker itself is the browser's to keep
        files++;
        EXPECT_NE(running.find("\"" + file + "\": \"" + Sha256(f.path().string()) + "\""),
                  std::string::npos)
            << file << " is not the second release's";
    }
    EXPECT_GT(files, 8);
}
