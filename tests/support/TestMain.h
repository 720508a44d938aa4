#pragma once

// The test programs of one folder are linked into one executable: each test
// file registers its class with one of these macros instead of QTest's
// QTEST_*MAIN, and the executable runs the class named by its first argument
// (ctest passes it; any further arguments go to QTest as usual):
//
//     build/tests/movements-core/tests_movements-core tst_Discharge -v2
//
// Linking a folder once instead of once per file saves most of the build's
// link and code-generation steps for the tests.

#include <QObject>

namespace corvalis::test {

enum class TestApplication {
    Widgets, // QApplication, as QTEST_MAIN gives a test linking Qt Widgets
    Core, // QCoreApplication, as QTEST_GUILESS_MAIN
    None // no application object, as QTEST_APPLESS_MAIN
};

using TestFactory = QObject *(*)();

struct TestRegistration
{
    TestRegistration(const char *name, TestApplication application, TestFactory make);
};

} // namespace corvalis::test

#define CORVALIS_TEST_REGISTER_(Class, Application)                                                                    \
    static const corvalis::test::TestRegistration corvalisTestRegistration_##Class(                                    \
        #Class, corvalis::test::TestApplication::Application, []() -> QObject * { return new Class; });

#define CORVALIS_TEST_MAIN(Class) CORVALIS_TEST_REGISTER_(Class, Widgets)
#define CORVALIS_TEST_GUILESS_MAIN(Class) CORVALIS_TEST_REGISTER_(Class, Core)
#define CORVALIS_TEST_APPLESS_MAIN(Class) CORVALIS_TEST_REGISTER_(Class, None)
