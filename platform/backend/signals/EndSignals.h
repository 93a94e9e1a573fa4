// The signals that ask a program to end (SIGTERM, SIGHUP, SIGINT) as a descriptor a backend's wait watches.
#pragma once

// While an object lives, each of the three signals writes one byte into a pipe and does nothing
// else: the backend's wait wakes on Descriptor(), and the program ends through its loop as if the
// session ended (BackendEvent::Type::EndSession), saving what it keeps. A second signal of the
// same kind, sent while the first is being handled, ends the program at once, as without us.
// One object at a time in a process.
class EndSignals {
public:
    EndSignals();
    ~EndSignals();  // the previous handlers come back
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Readable once a signal has come; -1 when the pipe could not be made (the signals then keep
    // their default action).
    int Descriptor() const { return m_readEnd; }
    // Whether a signal has come since the last call; empties the pipe.
    bool Take();

private:
    int m_readEnd = -1;
};
