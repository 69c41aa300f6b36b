#include "database/AppDatabaseSettings.hpp"

#include <algorithm>

namespace TVKDB {

bool AppDatabaseSettings::resetRequested() const {
    // Exactly "-reset": "-Reset" or "reset" remove nothing.
    return std::find(launchArguments.begin(), launchArguments.end(), "-reset") != launchArguments.end();
}

} // namespace TVKDB
