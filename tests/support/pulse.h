// A private PulseAudio server whose one output is a null sink, and real-time recordings of it.
#pragma once

#include <string>

// A PulseAudio server of the test's own, in a scratch folder, stopped and removed when this goes
// out of scope. Its only output, the default, is a null sink: it plays to nowhere, but at the
// pace of a real sound card, so that what is recorded from it keeps real time. A program sends
// its sound there when its environment holds Env().
class PulseServer
{
  public:
    PulseServer();
    ~PulseServer();
    bool ok() const { return pid > 0; }
    // "PULSE_SERVER=unix:<socket>", the setting that points a client at this server.
    std::string Env() const { return "PULSE_SERVER=unix:" + socket; }
    static constexpr const char *SINK = "qzsink";

  private:
    int pid = -1;
    std::string dir, socket;
};

// What plays into a server's sink, recorded by parec to a WAV file from construction until
// Stop. Recording starts at once; the file grows in real time.
class PulseRecording
{
  public:
    PulseRecording(const PulseServer &server, const std::string &wav);
    ~PulseRecording();
    bool ok() const { return pid > 0; }
    // Ends the recording and waits for parec to write the file's header out; true when it did.
    bool Stop();

  private:
    int pid = -1;
};
