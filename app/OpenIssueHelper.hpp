#pragma once

#include "backend/JiraAttachment.hpp"
#include "platform/device/DeviceInformation.hpp"
#include "platform/logging/LogCenter.hpp"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <qcoro/qcorotask.h>
#include <string>
#include <vector>

class AsyncDatabase;

// Makes the two files that travel with a support request, "Logs.zip" (the logger's files, stored
// uncompressed under the log folder's name) and "DeviceInfo.txt" (app version, device and stored
// playlists), in the app's private temporary folder, and removes them again. Only files that were
// made are handed out. Playlist addresses are redacted: they can hold panel logins. No state beyond
// its dependencies. Main thread only.
class OpenIssueHelper : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("OpenIssueHelper is made by the app at start-up")
public:
    static constexpr const char* logsFileName = "Logs.zip";
    static constexpr const char* deviceInfoFileName = "DeviceInfo.txt";
    static constexpr const char* sourceFile = "OpenIssueHelper";

    struct Facilities {
        // The app's private (owner-only) temporary folder.
        QString temporaryFolder;
        // Where the file logger writes, and the prefix of its file names.
        std::filesystem::path logFolder;
        std::string logFileNamePrefix;
        const platform::device::DeviceInformation& device;
        platform::logging::LogCenter& log;
    };

    // One stored playlist as the device information lists it.
    struct PlaylistLine {
        std::string name;
        std::string m3uUrl;
        std::int64_t channelCount = 0;
    };

    OpenIssueHelper(AsyncDatabase& database, Facilities facilities, QObject* parent = nullptr);

    std::filesystem::path logsFile() const;
    std::filesystem::path deviceInfoFile() const;

    // Zips the log folder into "Logs.zip", replacing an earlier one. None when the archive could
    // not be made (that is logged, never thrown).
    std::optional<TVKAPI::JiraAttachment> getLogsAttachment();
    // Writes "DeviceInfo.txt" afresh. Throws the database's error; none when the file could not be
    // written (logged), so an earlier request's file is never handed out, and none when the helper
    // goes while the database is read.
    QCoro::Task<std::optional<TVKAPI::JiraAttachment>> getDeviceInfoAttachment(QString appVersionName,
                                                                               QString appVersionNumber);
    // Deletes "Logs.zip" and "DeviceInfo.txt"; a file that is not there counts as deleted. Throws
    // std::filesystem::filesystem_error for the first file that stays.
    void removeAttachments();

    // The device information's text; addresses are redacted here.
    static std::string deviceInfoText(const QString& appVersionName, const QString& appVersionNumber,
                                      const platform::device::DeviceDescription& device,
                                      const std::vector<PlaylistLine>& playlists,
                                      std::int64_t programmeCount);

private:
    void zipLogFolder(const std::filesystem::path& destination) const;

    AsyncDatabase& m_database;
    Facilities m_facilities;
};
