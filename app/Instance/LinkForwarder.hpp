#pragma once

#include <QString>

// A later start's side: hands the link (possibly empty) to the instance listening at the path.
namespace LinkForwarder {

// At most this many bytes, the final newline included, reach the running instance.
inline constexpr qsizetype maximumMessage = 4096;

// True when an instance took the message; false when none listens (the caller then starts up).
bool forward(const QString& socketPath, const QString& link);

} // namespace LinkForwarder
