#pragma once
// A private X server for tests (Xvfb) and another program that owns its
// clipboard, on a connection and thread of its own.

#include <xcb/xcb.h>

#include <atomic>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace TestSupport {

// A virtual X server of the test's own, found by its display number; it keeps
// its state (the clipboard's owner) when its last client leaves. Name() is
// empty when Xvfb is missing or did not start.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& Name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

// Another program owning the clipboard: it lists its formats when asked, refuses, or stays silent.
class ClipboardOwner {
public:
    enum class Manner { Lists, Refuses, Silent };

    ClipboardOwner(const std::string& display, std::vector<std::string> formats, Manner manner);
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

private:
    void Serve();
    void Answer(const xcb_selection_request_event_t& request);

    std::vector<std::string> m_formats;
    Manner m_manner;
    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_window = 0;
    xcb_atom_t m_clipboard = 0;
    xcb_atom_t m_targets = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace TestSupport
