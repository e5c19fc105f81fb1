/*
 * Asks an X11 display which formats the current owner of the CLIPBOARD selection offers, over a
 * connection opened for this one question and disconnected on every return. Ask interns three
 * atoms, finds the screen, and asks who owns the selection. It then creates an input-only window
 * and asks the owner to convert the selection to TARGETS into a property of that window.
 * WaitForNotify waits for the owner's SelectionNotify, after which Ask reads the property as a
 * list of atoms and turns each into its name. Replies and events are allocated by xcb and freed
 * through Reply.
 */
#include "ClipboardOffer.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace Platform {

namespace {

using Clock = std::chrono::steady_clock;

// xcb hands replies and events out as malloc'd memory that the caller must free; Reply wraps them
// so every return path frees them.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

// only_if_exists is 0, so the display creates an atom it does not know yet; the reply then lacks
// an atom only when the request itself fails.
xcb_intern_atom_cookie_t InternAtom(xcb_connection_t* c, const char* name) {
    return xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

// Blocks for the reply. A failed request gives XCB_ATOM_NONE, which Ask treats as the display not
// answering.
xcb_atom_t AtomOf(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Walks the setup's screens to the one xcb_connect named. For example, number 1 returns the second
// screen, and a number past the last screen gives null.
xcb_screen_t* ScreenOf(xcb_connection_t* c, int number) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (; it.rem > 0; xcb_screen_next(&it))
        if (number-- == 0) return it.data;
    return nullptr;
}

void SetError(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
}

// The owner's SelectionNotify for our window, or null when none came in time
// or the connection broke.
Reply<xcb_selection_notify_event_t> WaitForNotify(xcb_connection_t* c, xcb_window_t window,
                                                  Clock::time_point deadline, std::string* error) {
    // Every queued event is handled before waiting, because events xcb has already read sit in its
    // queue and would not make the descriptor readable.
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            // The top bit of response_type marks an event sent by another client, as the owner's
            // SelectionNotify is, so the bit is masked off before comparing.
            if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY) {
                Reply<xcb_selection_notify_event_t> notify(reinterpret_cast<xcb_selection_notify_event_t*>(event));
                // A notify for another window is freed when notify leaves the block, and the wait
                // goes on.
                if (notify->requestor == window) return notify;
            } else if (event->response_type == 0) {
                // Only this connection's own requests can fail on it: no answer will come.
                const int code = reinterpret_cast<const xcb_generic_error_t*>(event)->error_code;
                // The error code is read before the event is freed.
                std::free(event);
                SetError(error, "the display refused the request (X error " + std::to_string(code) + ")");
                return nullptr;
            } else {
                std::free(event); // no other event was asked for
            }
        }
        if (xcb_connection_has_error(c)) {
            SetError(error, "the connection to the display broke");
            return nullptr;
        }
        // Rounded up, so a deadline 0.4 ms away still gives poll 1 ms rather than 0; only a
        // deadline that has passed ends the wait.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            SetError(error, "the clipboard's owner did not answer in time");
            return nullptr;
        }
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        // A poll that times out or is interrupted just loops; the next pass sees the passed
        // deadline and reports the timeout.
        if (poll(&fd, 1, static_cast<int>(left)) < 0 && errno != EINTR) {
            SetError(error, std::string("waiting for the display: ") + std::strerror(errno));
            return nullptr;
        }
    }
}

} // namespace

ClipboardOffer::Result ClipboardOffer::Ask(const std::string& display, std::chrono::milliseconds timeout,
                                           std::vector<std::string>& targets, std::string* error) {
    targets.clear();
    // The deadline bounds only the wait for the owner's answer; the display's own replies are
    // awaited without it.
    const Clock::time_point deadline = Clock::now() + timeout;
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, Disconnect> connection(
        xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber));
    xcb_connection_t* c = connection.get();
    // xcb_connect returns a connection object even when it fails, so the failure is read from that
    // object; the unique_ptr still disconnects it.
    if (xcb_connection_has_error(c)) {
        SetError(error, "no X11 display" + (display.empty() ? std::string() : " \"" + display + "\""));
        return Result::Unsupported;
    }
    // Asked together: one round trip instead of three.
    const auto clipboardCookie = InternAtom(c, "CLIPBOARD");
    const auto targetsCookie = InternAtom(c, "TARGETS");
    const auto propertyCookie = InternAtom(c, "BELVANE_CLIPBOARD_TARGETS");
    const xcb_atom_t clipboard = AtomOf(c, clipboardCookie);
    const xcb_atom_t targetsAtom = AtomOf(c, targetsCookie);
    const xcb_atom_t property = AtomOf(c, propertyCookie);
    xcb_screen_t* screen = ScreenOf(c, screenNumber);
    // A zero atom is XCB_ATOM_NONE, which is what AtomOf gives for a failed reply.
    if (!clipboard || !targetsAtom || !property || !screen) {
        SetError(error, "the display did not answer");
        return Result::NoAnswer;
    }

    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr));
    if (!owner) {
        SetError(error, "the display did not answer");
        return Result::NoAnswer;
    }
    // No window owns the clipboard, so there is nothing to list and targets stays empty.
    if (owner->owner == XCB_WINDOW_NONE) return Result::Empty;

    // The owner writes its answer into a property of a window of ours.
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, 0, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_convert_selection(c, window, clipboard, targetsAtom, property, XCB_CURRENT_TIME);
    // The requests must reach the display before waiting, or the owner never hears of the
    // conversion.
    xcb_flush(c);
    const Reply<xcb_selection_notify_event_t> notify = WaitForNotify(c, window, deadline, error);
    if (!notify) return Result::NoAnswer;
    // A property of None in the notify is the owner's way of refusing the conversion.
    if (notify->property == XCB_ATOM_NONE) {
        SetError(error, "the clipboard's owner refused to list its formats");
        return Result::NoAnswer;
    }

    // A list of atoms; a thousand is far more than any program offers.
    const Reply<xcb_get_property_reply_t> value(xcb_get_property_reply(
        c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    // The second argument, 1, deletes the property as it is read. The list may be typed ATOM or
    // TARGETS, and each item must be 32 bits wide.
    if (!value || value->format != 32 || (value->type != XCB_ATOM_ATOM && value->type != targetsAtom)) {
        SetError(error, "the clipboard's owner answered with something else than a list of formats");
        return Result::NoAnswer;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(value.get()));
    // The length is in bytes, so 12 bytes give 3 atoms.
    const int count = xcb_get_property_value_length(value.get()) / 4;
    std::vector<xcb_get_atom_name_cookie_t> names;
    names.reserve(static_cast<std::size_t>(count));
    // All name requests are sent before any reply is awaited, so the names cost one round trip
    // rather than one each.
    for (int i = 0; i < count; ++i)
        names.push_back(xcb_get_atom_name(c, atoms[i]));
    for (const xcb_get_atom_name_cookie_t cookie : names) {
        const Reply<xcb_get_atom_name_reply_t> name(xcb_get_atom_name_reply(c, cookie, nullptr));
        // An atom whose name cannot be fetched is left out, so targets may hold fewer names than
        // the list held atoms.
        if (name)
            targets.emplace_back(xcb_get_atom_name_name(name.get()),
                                 static_cast<std::size_t>(xcb_get_atom_name_name_length(name.get())));
    }
    // Offered even when the owner listed no formats.
    return Result::Offered;
}

} // namespace Platform
