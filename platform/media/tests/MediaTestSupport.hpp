#pragma once

#include "platform/media/VlcInstance.hpp"

#include <QGuiApplication>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>

namespace platform::media::testing {

// The process's GUI application (offscreen), made on first use, gone when the tests end.
QGuiApplication& application();
// The shared libVLC instance with the dummy audio output, made before anything else asks for it.
std::shared_ptr<VlcInstance> instance();
// The committed media fixture: five seconds of a test pattern, two audio tracks, one subtitle track.
QString fixturePath();
QUrl fixtureUrl();
// Runs the event loop until the condition holds; false on time-out.
bool processUntil(const std::function<bool()>& condition,
                  std::chrono::milliseconds timeout = std::chrono::seconds(20));

} // namespace platform::media::testing
