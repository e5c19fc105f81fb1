/*
 * Starts a private Xvfb server and runs a second X client on it that owns the clipboard.
 * VirtualDisplay spawns Xvfb, reads the display number the server writes to a pipe, and on
 * destruction terminates and reaps it. ClipboardOwner connects with xcb, creates an input-only
 * window and takes the CLIPBOARD selection. A background thread then polls that connection and
 * answers each selection request as its manner dictates, until the destructor sets the stop flag
 * and joins it. The thread and the constructor share the connection, and the thread starts only
 * after setup is done.
 */
#include "X11TestSupport.h"

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace TestSupport {

namespace {

// Interns the name with only_if_exists set to 0, so the atom is created when it does not exist
// yet. A null reply gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

VirtualDisplay::VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Xvfb writes its display number to the descriptor named after -displayfd, so the pipe's write
    // end is placed at 5 in the child.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 5);
    // Sends the server's standard error to /dev/null so its messages stay out of the test output.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"Xvfb",  "-displayfd", "5", "-nolisten", "tcp", "-noreset",
                          "-screen", "0",          "320x240x24", nullptr};
    const bool started = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its copy of the write end, so a read ends instead of blocking when Xvfb
    // exits without writing.
    close(fds[1]);
    if (!started) m_pid = -1;
    pollfd fd{fds[0], POLLIN, 0};
    char number[16] = {};
    // Waits up to 10 seconds for the number and keeps what comes before the newline: "1\n" becomes
    // ":1". If nothing arrives, m_name stays empty.
    if (started && poll(&fd, 1, 10000) == 1 && read(fds[0], number, sizeof number - 1) > 0)
        m_name = ":" + std::string(number, std::strcspn(number, "\n"));
    close(fds[0]);
}

VirtualDisplay::~VirtualDisplay() {
    // m_pid stays -1 when spawning failed, so there is no process to stop.
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
}

ClipboardOwner::ClipboardOwner(const std::string& display, std::vector<std::string> formats, Manner manner)
    : m_formats(std::move(formats)), m_manner(manner) {
    m_c = xcb_connect(display.c_str(), nullptr);
    // Returns before the window and the thread are made, so the destructor's join is skipped.
    if (xcb_connection_has_error(m_c)) return;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    m_window = xcb_generate_id(m_c);
    xcb_create_window(m_c, 0, m_window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    m_clipboard = Atom(m_c, "CLIPBOARD");
    m_targets = Atom(m_c, "TARGETS");
    xcb_set_selection_owner(m_c, m_window, m_clipboard, XCB_CURRENT_TIME);
    // The blocking round trip returns only after the server has handled the requests above, so the
    // window owns the selection before any test asks for it.
    std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); // the server has it
    m_thread = std::thread([this] { Serve(); });
}

ClipboardOwner::~ClipboardOwner() {
    // Serve checks the flag after each poll of at most 20 ms, so the join waits roughly that long.
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    xcb_disconnect(m_c);
}

void ClipboardOwner::Serve() {
    while (!m_stop) {
        pollfd fd{xcb_get_file_descriptor(m_c), POLLIN, 0};
        poll(&fd, 1, 20);
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_c)) {
            // The high bit of response_type marks events sent by another client, so it is masked
            // off. With Silent, requests are dropped without any notify.
            if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST && m_manner != Manner::Silent)
                Answer(*reinterpret_cast<xcb_selection_request_event_t*>(event));
            std::free(event);
        }
    }
}

void ClipboardOwner::Answer(const xcb_selection_request_event_t& request) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    // A property of NONE in the notify means refusal. Refuses always answers this way, and so does
    // Lists for every target other than TARGETS.
    notify.property = XCB_ATOM_NONE;
    if (m_manner == Manner::Lists && request.target == m_targets) {
        // TARGETS is listed first, followed by each format interned as an atom.
        std::vector<xcb_atom_t> atoms{m_targets};
        for (const std::string& format : m_formats)
            atoms.push_back(Atom(m_c, format.c_str()));
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, request.requestor, request.property, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(atoms.size()), atoms.data());
        notify.property = request.property;
    }
    // An empty event mask sends the notify straight to the requestor's window.
    xcb_send_event(m_c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
    xcb_flush(m_c);
}

} // namespace TestSupport
