#include "TestCoreApplication.hpp"

#include <string>

QCoreApplication& testCoreApplication(const char* programName) {
    // QCoreApplication keeps argc and argv for its whole life.
    static int argc = 1;
    static std::string name = programName;
    static char* argv[] = {name.data(), nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}
