#pragma once

// The application's Qt tests are compiled into one program. This header comes first in
// each of their sources (a forced include): QTEST_MAIN and
// QTEST_GUILESS_MAIN then register the test class under its name instead of defining
// main(), and the program's main runs the one class named by its first argument, in a
// process of its own and with the same application object as before.

#include <QtTest>

namespace dovede::testing {

using QtTestRun = int (*)(int argc, char* argv[]);

bool registerQtTest(const char* className, QtTestRun run);

}  // namespace dovede::testing

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                                    \
    namespace {                                                                                                \
    int dovedeRunQtTest##TestObject(int argc, char* argv[]) {                                                  \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                     \
        __VA_ARGS__                                                                                            \
        TestObject tc;                                                                                         \
        QTEST_SET_MAIN_SOURCE_PATH                                                                             \
        return QTest::qExec(&tc, argc, argv);                                                                  \
    }                                                                                                          \
    [[maybe_unused]] const bool dovedeQtTestRegistered##TestObject =                                           \
        ::dovede::testing::registerQtTest(#TestObject, &dovedeRunQtTest##TestObject);                          \
    }
