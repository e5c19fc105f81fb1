#pragma once
// Collects the lines this thread logs while it lives, whether or not the file
// log is on: a worker that must say why something failed (the mail settings
// test) reads them afterwards. Captures nest; the innermost one collects.

#include <string>
#include <vector>

namespace Brask {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return m_lines; }
    void Add(const std::string& line) { m_lines.push_back(line); }

private:
    LogCapture* m_outer;
    std::vector<std::string> m_lines;
};

} // namespace Brask
