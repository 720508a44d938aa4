// The main of a folder's test executable: runs the registered test class its
// first argument names, in the application object that class asked for.

#include "TestMain.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace corvalis::test {

namespace {

struct RegisteredTest
{
    TestApplication application;
    TestFactory make;
};

std::map<std::string, RegisteredTest> &registry()
{
    static std::map<std::string, RegisteredTest> tests;
    return tests;
}

void listTests(const char *program)
{
    std::fprintf(stderr, "usage: %s <test class> [QTest arguments]\ntest classes:\n", program);
    for (const auto &entry : registry())
        std::fprintf(stderr, "  %s\n", entry.first.c_str());
}

} // namespace

TestRegistration::TestRegistration(const char *name, TestApplication application, TestFactory make)
{
    if (!registry().emplace(name, RegisteredTest {application, make}).second) {
        std::fprintf(stderr, "test class %s registered twice\n", name);
        std::abort();
    }
}

} // namespace corvalis::test

int main(int argc, char **argv)
{
    using namespace corvalis::test;
    if (argc < 2 || registry().count(argv[1]) == 0) {
        listTests(argv[0]);
        return 2;
    }
    const RegisteredTest &test = registry().at(argv[1]);
    // QTest reads the test class's name where it would read the program's.
    int testArgc = argc - 1;
    char **testArgv = argv + 1;
    std::unique_ptr<QCoreApplication> application;
    switch (test.application) {
    case TestApplication::Widgets:
        application = std::make_unique<QApplication>(testArgc, testArgv);
        application->setAttribute(Qt::AA_Use96Dpi, true);
        break;
    case TestApplication::Core:
        application = std::make_unique<QCoreApplication>(testArgc, testArgv);
        break;
    case TestApplication::None:
        break;
    }
    std::unique_ptr<QObject> testObject(test.make());
    return QTest::qExec(testObject.get(), testArgc, testArgv);
}
