#pragma once

#include <QString>
#include <optional>

// Where the running instance listens for the links of later starts: a socket in the user's
// runtime folder, which only the user can enter. None without such a folder (then every start
// is an instance of its own).
namespace InstanceSocket {

std::optional<QString> path();

// The first argument after the program's name; empty when there is none.
QString launchLink(const QStringList& arguments);

} // namespace InstanceSocket
