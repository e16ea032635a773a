// Reading a song's bars into XM patterns and orders, and checking that it ends in silence.
#include "tools/music/score.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

// A symbol of the drum kit: the drum it strikes and how hard.
struct DrumSymbol {
    char symbol;
    InstrumentId instrument;
    int volume; // 0..64, scaled by the track's volume
};

const DrumSymbol drumkit[] = {
    {'K', INS_KICK, 64},    // kick
    {'S', INS_SNARE, 58},   // snare
    {'s', INS_SNARE, 24},   // ghost snare
    {'H', INS_HAT, 36},     // closed hat
    {'h', INS_HAT, 20},     // closed hat, soft
    {'O', INS_OPENHAT, 32}, // open hat
    {'C', INS_CRASH, 48},   // crash
};

static const char *const notenames = "C-C#D-D#E-F-F#G-G#A-A#B-"; // two letters a semitone

static const Song *cursong;                   // the song being read, for messages
static int curbar, curchannel;                // where in it
static int instrumentnumber[INSTRUMENTCOUNT]; // each instrument's number in the module, 0 unused
static std::vector<XmCell> lastnote;          // per channel, the latest note for + and ~

static void Complain(const char *what, const std::string &token)
{
    std::fprintf(stderr, "musicgen: %s bar %d channel %d: %s%s%s%s\n", cursong->file, curbar + 1,
                 curchannel, what, token.empty() ? "" : " '", token.c_str(),
                 token.empty() ? "" : "'");
}

// The note number of a name like "C-4" or "F#5" at the start of `tok`, or 0 if there is none.
static int ParseNoteName(const std::string &tok)
{
    if (tok.size() < 3 || tok[2] < '0' || tok[2] > '7') return 0;
    for (int i = 0; i < 12; i++)
        if (tok[0] == notenames[2 * i] && tok[1] == notenames[2 * i + 1])
            return (tok[2] - '0') * 12 + i + 1;
    return 0;
}

static int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The suffixes after a note name: vNN volume, aXY arpeggio.
static bool ParseSuffixes(const std::string &tok, XmCell *cell)
{
    size_t i = 3;
    while (i < tok.size()) {
        if (tok[i] == 'v' && i + 2 < tok.size() && std::isdigit(tok[i + 1]) &&
            std::isdigit(tok[i + 2])) {
            int v = (tok[i + 1] - '0') * 10 + (tok[i + 2] - '0');
            if (v > 64) return false;
            cell->volume = static_cast<uint8_t>(XM_VOLUME_SET + v);
        } else if (tok[i] == 'a' && i + 2 < tok.size() && HexDigit(tok[i + 1]) >= 0 &&
                   HexDigit(tok[i + 2]) >= 0) {
            cell->effect = XM_EFFECT_ARPEGGIO;
            cell->param = static_cast<uint8_t>(HexDigit(tok[i + 1]) * 16 + HexDigit(tok[i + 2]));
        } else {
            return false;
        }
        i += 3;
    }
    return true;
}

// One token of a note track into its cell.
static bool ParseNoteToken(const std::string &tok, const Track &track, XmCell *cell)
{
    XmCell &last = lastnote[curchannel];
    if (tok == ".") return true;
    if (tok == "==") {
        cell->note = XM_NOTE_OFF;
        return true;
    }
    if (tok.size() == 4 && tok.compare(0, 3, "==@") == 0 && std::isdigit(tok[3])) {
        if (tok[3] - '0' >= cursong->speed) {
            Complain("a key-off after the last tick of its row", tok);
            return false;
        }
        cell->effect = XM_EFFECT_KEYOFF;
        cell->param = static_cast<uint8_t>(tok[3] - '0');
        return true;
    }
    if (tok == "+" || tok == "~") {
        if (!last.note || (tok == "~" && !last.param)) {
            Complain("nothing to repeat for", tok);
            return false;
        }
        if (tok == "+") *cell = last;
        cell->effect = last.effect;
        cell->param = last.param;
        return true;
    }
    cell->note = static_cast<uint8_t>(ParseNoteName(tok));
    cell->instrument = static_cast<uint8_t>(instrumentnumber[track.instrument]);
    cell->volume = static_cast<uint8_t>(XM_VOLUME_SET + track.volume);
    if (!cell->note || !ParseSuffixes(tok, cell)) {
        Complain("cannot read", tok);
        return false;
    }
    last = *cell;
    return true;
}

static const DrumSymbol *FindDrum(char symbol)
{
    for (const DrumSymbol &d : drumkit)
        if (d.symbol == symbol) return &d;
    return nullptr;
}

// One line of the bar into `cells`, ROWSPERBAR of them `stride` apart.
static bool ParseLine(const char *line, const Track &track, XmCell *cells, int stride)
{
    std::vector<std::string> tokens;
    std::string tok;
    for (const char *c = line ? line : "";; c++) {
        bool space = *c == ' ' || *c == '|' || *c == 0;
        if (!space && track.kind == TRACK_DRUMS)
            tokens.push_back(std::string(1, *c));
        else if (!space)
            tok += *c;
        else if (!tok.empty()) {
            tokens.push_back(tok);
            tok.clear();
        }
        if (!*c) break;
    }
    if (tokens.empty()) return true;
    if (tokens.size() != ROWSPERBAR) {
        Complain("a bar of the wrong length", line);
        return false;
    }
    for (int r = 0; r < ROWSPERBAR; r++) {
        XmCell &cell = cells[r * stride];
        if (track.kind == TRACK_NOTES) {
            if (!ParseNoteToken(tokens[r], track, &cell)) return false;
            continue;
        }
        if (tokens[r] == ".") continue;
        const DrumSymbol *d = FindDrum(tokens[r][0]);
        if (!d) {
            Complain("no such drum", tokens[r]);
            return false;
        }
        cell.note = XM_NOTE_C4;
        cell.instrument = static_cast<uint8_t>(instrumentnumber[d->instrument]);
        cell.volume = static_cast<uint8_t>(XM_VOLUME_SET + d->volume * track.volume / 64);
    }
    return true;
}

// Numbers the instruments that the song's tracks and drum lines use, in the order of their ids,
// and puts them into the module.
static void ChooseInstruments(const Song &song, XmModule *m)
{
    bool used[INSTRUMENTCOUNT] = {};
    for (int c = 0; c < song.channels; c++) {
        if (song.tracks[c].kind == TRACK_NOTES) {
            used[song.tracks[c].instrument] = true;
            continue;
        }
        for (int b = 0; b < song.barcount; b++)
            for (const char *s = song.bars[b].line[c]; s && *s; s++)
                if (const DrumSymbol *d = FindDrum(*s)) used[d->instrument] = true;
    }
    for (int i = 0; i < INSTRUMENTCOUNT; i++) {
        instrumentnumber[i] = 0;
        if (used[i]) {
            m->instruments.push_back(MakeInstrument(static_cast<InstrumentId>(i)));
            instrumentnumber[i] = static_cast<int>(m->instruments.size());
        }
    }
}

// When a note struck at `t` falls silent by itself while its key is held: never, for a wave
// held at its sustain point.
static double NoteEnd(const XmInstrument &ins, int note, double t, double tick)
{
    double end = HUGE_VAL;
    if (ins.sample.looplength == 0) {
        double rate = SAMPLERATE * std::pow(2.0, (note - XM_NOTE_C4) / 12.0);
        end = t + ins.sample.data.size() / rate;
    }
    const XmEnvelope &e = ins.envelope;
    if (e.count > 0 && e.sustain < 0 && e.volume[e.count - 1] == 0)
        end = std::min(end, t + e.tick[e.count - 1] * tick);
    return end;
}

// When a note struck at `start`, due to end at `end`, falls silent after a key-off at `t`.
static double ReleaseEnd(const XmInstrument &ins, double start, double end, double t, double tick)
{
    const XmEnvelope &e = ins.envelope;
    if (e.count == 0) return std::min(end, t); // with no envelope a key-off silences at once
    if (e.sustain < 0 || e.volume[e.count - 1] != 0) return end;
    // The envelope goes on from where it is, at most its sustain point, to its last point.
    double pos = std::min((t - start) / tick, static_cast<double>(e.tick[e.sustain]));
    return std::min(end, t + (e.tick[e.count - 1] - pos) * tick);
}

// The rendered song is looped as it is, so whatever still sounds at its end would be cut off
// there with a click. Every channel must be silent by the start of the song's last tick.
static bool EndsInSilence(const Song &song, const XmModule &m, const std::vector<XmCell> &grid)
{
    const double tick = 2.5 / song.bpm, row = song.speed * tick;
    const int rows = static_cast<int>(grid.size()) / song.channels;
    const double songend = rows * row;
    bool ok = true;
    for (int c = 0; c < song.channels; c++) {
        double start = 0, end = 0;
        int ins = 0, bar = 0;
        for (int r = 0; r < rows; r++) {
            const XmCell &cell = grid[r * song.channels + c];
            if (cell.note >= 1 && cell.note <= XM_NOTE_MAX) {
                ins = cell.instrument;
                start = r * row;
                end = NoteEnd(m.instruments[ins - 1], cell.note, start, tick);
                bar = r / ROWSPERBAR;
            } else if (cell.note == XM_NOTE_OFF && ins) {
                end = ReleaseEnd(m.instruments[ins - 1], start, end, r * row, tick);
            } else if (cell.effect == XM_EFFECT_KEYOFF && ins) {
                end = ReleaseEnd(m.instruments[ins - 1], start, end, r * row + cell.param * tick,
                                 tick);
            }
        }
        if (end > songend - tick + 1e-9) {
            curbar = bar;
            curchannel = c;
            Complain("a note struck in this bar still sounds when the song ends", "");
            ok = false;
        }
    }
    return ok;
}

// Cuts the song into patterns of `barsperpattern` bars; a pattern that repeats an earlier one
// is stored once and played twice.
static void MakePatterns(const Song &song, const std::vector<XmCell> &grid, XmModule *m)
{
    const size_t patterncells = song.barsperpattern * ROWSPERBAR * song.channels;
    for (size_t first = 0; first < grid.size(); first += patterncells) {
        XmPattern p;
        p.rows = song.barsperpattern * ROWSPERBAR;
        p.cells.assign(grid.begin() + first, grid.begin() + first + patterncells);
        size_t i = 0;
        while (i < m->patterns.size() && m->patterns[i].cells != p.cells)
            i++;
        if (i == m->patterns.size()) m->patterns.push_back(p);
        m->order.push_back(static_cast<uint8_t>(i));
    }
}

bool BuildModule(const Song &song, XmModule *out)
{
    cursong = &song;
    if (song.channels < 1 || song.channels > MAXCHANNELS || song.barsperpattern < 1 ||
        song.speed < 1 || song.speed > 31 || song.bpm < 32 || song.bpm > 255 ||
        song.barcount % song.barsperpattern || song.barcount / song.barsperpattern > XM_MAXORDERS) {
        std::fprintf(stderr, "musicgen: %s: bad shape\n", song.file);
        return false;
    }
    XmModule m;
    m.name = song.title;
    m.channels = song.channels;
    m.speed = song.speed;
    m.bpm = song.bpm;
    m.restart = 0;
    ChooseInstruments(song, &m);

    std::vector<XmCell> grid(static_cast<size_t>(song.barcount) * ROWSPERBAR * song.channels);
    lastnote.assign(song.channels, XmCell());
    for (curbar = 0; curbar < song.barcount; curbar++)
        for (curchannel = 0; curchannel < song.channels; curchannel++) {
            XmCell *first = &grid[(curbar * ROWSPERBAR) * song.channels + curchannel];
            if (!ParseLine(song.bars[curbar].line[curchannel], song.tracks[curchannel], first,
                           song.channels))
                return false;
        }
    if (!EndsInSilence(song, m, grid)) return false;
    MakePatterns(song, grid, &m);
    *out = m;
    return true;
}
