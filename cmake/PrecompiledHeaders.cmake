# Precompiled headers for the targets with many files: the standard, Qt and
# GoogleTest headers that most of their files include are parsed once per
# build instead of once per file (about half the compile time of a widget
# file). One target of each kind makes its header; the others of that kind,
# compiled with the same flags and at least its definitions, use it
# (REUSE_FROM: a compiler refuses a header made with other flags). Every file
# still includes what it uses; -DBELVANE_PCH=OFF checks that.
#
# Included at the end of the top-level CMakeLists.txt, after every target exists.
if(NOT BELVANE_PCH)
  return()
endif()

set(belvane_pch_std <algorithm> <array> <cstdint> <filesystem> <functional> <map> <memory> <optional> <string>
    <string_view> <utility> <vector>)
set(belvane_pch_qt_core <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QObject> <QPointer>
    <QString> <QStringList> <QTimer> <QUrl>)
set(belvane_pch_qt_widgets <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFontMetrics> <QHeaderView> <QIcon>
    <QLabel> <QLineEdit> <QMenu> <QMimeData> <QPainter> <QPushButton> <QStyle> <QWidget>)

# GCC 12 reports its known false bounds and overflow warnings in libstdc++'s
# inlined memcpy (std::string's operator+, std::filesystem::path) when those
# headers come from a precompiled header: it no longer sees that the code lies
# in a system header. Files with precompiled headers leave these warnings out
# under GCC; the core's libraries (without them) and clang keep them, and the
# sanitizer build checks every access at run time.
set(belvane_pch_gcc_quiet -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict)
function(belvane_pch target)
  target_precompile_headers(${target} ${ARGN})
  target_compile_options(${target} PRIVATE "$<$<CXX_COMPILER_ID:GNU>:${belvane_pch_gcc_quiet}>")
endfunction()

# The widget libraries: the alarm lists, the dialogs and the shell.
belvane_pch(belvane_ui PRIVATE ${belvane_pch_std} ${belvane_pch_qt_core} ${belvane_pch_qt_widgets})
belvane_pch(belvane_dialogs REUSE_FROM belvane_ui)
belvane_pch(belvane_shell REUSE_FROM belvane_ui)

if(TARGET belvane_qt_test_main)
  # The Qt test programs (their main() makes the header), with GoogleTest.
  belvane_pch(belvane_qt_test_main PRIVATE ${belvane_pch_std} ${belvane_pch_qt_core}
              ${belvane_pch_qt_widgets} <gtest/gtest.h>)
  foreach(target ui_tests dialogs_tests program_tests shell_tests activities_tests mail_tests
                 belvane_event_dlg_test_support)
    belvane_pch(${target} REUSE_FROM belvane_qt_test_main)
  endforeach()
  # The core's test programs: GoogleTest and the standard library only.
  belvane_pch(belvane_engine_test_support PRIVATE ${belvane_pch_std} <gtest/gtest.h>)
  # (Not tools_tests: Qt makes it position-independent code, which a header
  # made without must not serve.)
  foreach(target engine_tests alarms_tests belvane_alarm_test_support ical_tests platform_tests common_tests)
    belvane_pch(${target} REUSE_FROM belvane_engine_test_support)
  endforeach()
endif()
