#pragma once
// The body of the log window, where event activities report their failures
// to the user: rich text with a time stamp per line, and a dirty flag that
// tells the tray icon there is something unseen. The window itself belongs
// to the user interface, which shows GetRtf() and calls Shown/Hidden.

#include <functional>
#include <string>

namespace Orrin {

class LogWindow {
public:
    explicit LogWindow(bool withTimeStamps = true) : m_withTime(withTimeStamps) {}

    void Add(const std::string& text);
    void AddFormatted(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    // Called with the new flag whenever it changes (the main frame refreshes the tray icon).
    void SetDirtyNotify(std::function<void(bool dirty)> notify) {
        m_notify = std::move(notify);
    }
    // Called after every change of the body (the open window shows the new text).
    void SetChangedNotify(std::function<void()> notify) { m_changed = std::move(notify); }
    void SetDirty(bool dirty);
    bool IsDirty() const {
        return m_dirty;
    }

    // The window was shown, hidden or closed: the user has seen the lines.
    void Shown();
    void Hidden();
    bool IsVisible() const {
        return m_visible;
    }
    void Erase();

    bool HasText() const {
        return !m_body.empty();
    }
    // The whole rich text the window shows.
    std::string GetRtf() const;

private:
    bool m_withTime;
    bool m_dirty = false;
    bool m_visible = false;
    std::string m_body;
    std::function<void(bool)> m_notify;
    std::function<void()> m_changed;
};

} // namespace Orrin
