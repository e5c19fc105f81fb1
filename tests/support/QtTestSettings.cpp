// The settings of one test program's shared main(), from belvane_add_test:
//   BELVANE_TEST_HOME          the temporary home's name
//   BELVANE_TEST_WIDGETS       a QApplication instead of a QCoreApplication
//   BELVANE_TEST_QT_TEST_MODE  Qt's test folders
//   BELVANE_TEST_LOCALE        a fixed locale (optional)
#include "QtTestMain.h"

#ifndef BELVANE_TEST_LOCALE
#define BELVANE_TEST_LOCALE nullptr
#endif

const TestSupport::QtTestSettings TestSupport::kQtTestSettings{BELVANE_TEST_HOME, BELVANE_TEST_WIDGETS != 0,
                                                              BELVANE_TEST_QT_TEST_MODE != 0, BELVANE_TEST_LOCALE};
