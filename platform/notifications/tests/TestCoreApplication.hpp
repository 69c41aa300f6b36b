#pragma once

#include <QCoreApplication>

// The test binary's one QCoreApplication, made on first use with `programName` as its argv[0]; later
// calls return the same object whatever name they pass.
QCoreApplication& testCoreApplication(const char* programName);
