#pragma once

#include <QGuiApplication>

namespace testsupport {

// The one application object of a test process (offscreen, as the test environment sets), with a
// private runtime folder so that Qt never writes to the user's. It is made on first use and
// destroyed when the tests end, before the process's own exit.
QGuiApplication& application();

} // namespace testsupport
