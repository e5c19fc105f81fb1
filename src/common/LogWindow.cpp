/*
 * Keeps the log window's rich-text body as a string. The changed hook runs on every change, and
 * the dirty hook runs only when the flag flips, so the tray icon marks lines added while the
 * window is hidden.
 */
#include "LogWindow.h"

#include "MyLog.h"
#include "RtfText.h"

#include <cstdarg>
#include <cstdio>

namespace Orrin {

void LogWindow::Add(const std::string& text) {
    Brask::LogPrintf("Orrin::LogWindow::Add: %s", text.c_str());
    // The time stamp is set in a smaller font size, then the size goes back for the text.
    if (m_withTime) m_body += "\\fs16 [" + Brask::MyTimeText() + "]\\fs20 \t";
    // The body is declared Windows-1252: the text (UTF-8) is escaped as the alarm files escape theirs.
    Brask::AppendRtfText(m_body, text);
    m_body += "\\par ";
    if (m_changed) m_changed();
    // A line added while the window is visible counts as seen; while it is hidden, the line marks
    // the log dirty.
    SetDirty(!m_visible);
}

void LogWindow::AddFormatted(const char* format, ...) {
    // vsnprintf cuts longer lines instead of overflowing.
    char buffer[1000]; // a line holds at most 999 characters
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    Add(buffer);
}

void LogWindow::SetDirty(bool dirty) {
    if (dirty == m_dirty) return;
    m_dirty = dirty;
    if (m_notify) m_notify(dirty);
}

void LogWindow::Shown() {
    m_visible = true;
    SetDirty(false);
}

void LogWindow::Hidden() {
    m_visible = false;
    SetDirty(false);
}

void LogWindow::Erase() {
    m_body.clear();
    if (m_changed) m_changed();
    SetDirty(false);
}

std::string LogWindow::GetRtf() const {
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 MS San "
           "Serif;}{\\f1\\fswiss"
           "\\fcharset0 Arial;}{\\f2\\fswiss\\fprq2\\fcharset0 Verdana;}{\\f3\\fnil\\fcharset2 "
           "Symbol;}}{\\colortbl "
           ";\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red0\\green0\\blue255;}"
           "\\viewkind4\\uc1\\pard\\f0\\fs20 " +
           m_body + "}";
}

} // namespace Orrin
