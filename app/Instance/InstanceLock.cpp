/*
 * Takes the data folder's lock file: exclusively when no other instance holds it, else in a
 * blocking shared wait; any system error leaves nothing held.
 */
#include "app/Instance/InstanceLock.hpp"

#include <QDir>
#include <system_error>

InstanceLock::InstanceLock(const QString& dataFolder) {
    try {
        m_file.emplace(QDir(dataFolder).filePath(QString::fromLatin1(fileName)));
        m_exclusive = m_file->tryExclusive();
        if (!m_exclusive) {
            m_file->share();
        }
    } catch (const std::system_error&) {
        // No claim: this start leaves the data of other runs alone.
        m_file.reset();
        m_exclusive = false;
    }
}

// Does nothing unless exclusive, which includes holding nothing.
void InstanceLock::share() {
    if (m_exclusive) {
        m_file->share();
        m_exclusive = false;
    }
}
