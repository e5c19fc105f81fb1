#pragma once
// What the shared main() of the test programs that need Qt sets up for one
// program. QtTestMain.cpp is compiled once; each program defines these
// settings in QtTestSettings.cpp, from the compile definitions
// belvane_add_test gives it.

namespace TestSupport {

struct QtTestSettings {
    const char* home;    // the temporary home's name
    bool widgets;        // a QApplication instead of a QCoreApplication
    bool qtTestMode;     // Qt's test folders (off where a test must see the XDG folders as the program does)
    const char* locale;  // a fixed locale for predictable date and time texts, or nullptr
};

extern const QtTestSettings kQtTestSettings;

} // namespace TestSupport
