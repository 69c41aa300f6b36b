/*
 * Tests the folder layout and permissions on a real file system inside QTemporaryDir roots. This
 * includes folders that already exist with modes that are too open, and names planted in the
 * temporary folder before the app uses them.
 */
#include "platform/folders/AppFolders.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace platform::folders;

unsigned modeOf(const QString& path) {
    struct stat info {};
    // lstat reports the entry itself, so a link is measured as a link and not as its target.
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 0777;
}

TEST(AppFolders, PrepareMakesEveryFolderOwnerOnly) {
    QTemporaryDir root;
    const auto folders = AppFolders::under(root.path());
    QDir().mkpath(folders.caches);
    ::chmod(QFile::encodeName(folders.caches).constData(), 0755); // an existing, too open folder
    // prepare() must tighten the existing caches folder, not only set the mode of the folders it
    // creates.
    folders.prepare();
    for (const auto& path :
         {folders.data, folders.caches, folders.logs, folders.temporary, folders.config, folders.documents}) {
        EXPECT_EQ(modeOf(path), 0700u) << path.toStdString();
    }
    EXPECT_TRUE(folders.logs.startsWith(folders.data));
}

TEST(AppFolders, PrepareFailsWhenAFolderCannotBeMade) {
    QTemporaryDir root;
    auto folders = AppFolders::under(root.path());
    QFile blocker(root.filePath("blocker"));
    blocker.open(QIODevice::WriteOnly);
    // A regular file stands where a parent folder of the caches path would have to be, so mkpath
    // cannot succeed.
    folders.caches = root.filePath("blocker/cache");
    EXPECT_THROW(folders.prepare(), FolderError);
}

TEST(AppFolders, StandardFoldersFollowXdg) {
    QTemporaryDir root;
    // These variables steer QStandardPaths and QDir::tempPath into the test root. With an empty
    // organization name, the application name alone forms each path.
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath("share")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root.filePath("cache")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath("config")));
    qputenv("TMPDIR", QFile::encodeName(root.path()));
    QCoreApplication::setApplicationName("taloven");
    QCoreApplication::setOrganizationName("");
    const auto folders = AppFolders::standard();
    EXPECT_EQ(folders.data, root.filePath("share/taloven"));
    EXPECT_EQ(folders.caches, root.filePath("cache/taloven"));
    EXPECT_EQ(folders.config, root.filePath("config/taloven"));
    EXPECT_EQ(folders.logs, root.filePath("share/taloven/Logs"));
    EXPECT_EQ(folders.documents, root.filePath("share/taloven/Documents"));
    // The root is the temporary folder and has no taloven-<uid> entry yet, so the named folder is
    // created.
    EXPECT_EQ(folders.temporary, root.filePath(QString("taloven-%1").arg(::getuid())));
    EXPECT_EQ(modeOf(folders.temporary), 0700u);
}

TEST(PrivateTemporaryFolder, ReusesItsOwnFolderAndTightensIt) {
    QTemporaryDir base;
    const auto first = privateTemporaryFolder(base.path());
    ::chmod(QFile::encodeName(first).constData(), 0777);
    EXPECT_EQ(privateTemporaryFolder(base.path()), first);
    EXPECT_EQ(modeOf(first), 0700u);
}

TEST(PrivateTemporaryFolder, NeverFollowsALinkPlantedUnderItsName) {
    QTemporaryDir base;
    QTemporaryDir elsewhere;
    const auto planted = QDir(base.path()).filePath(QString("taloven-%1").arg(::getuid()));
    // A symbolic link under the expected name points at another temporary folder. The call must
    // then fall back to a fresh folder of its own.
    ASSERT_TRUE(QFile::link(elsewhere.path(), planted));
    const auto folder = privateTemporaryFolder(base.path());
    EXPECT_NE(folder, planted);
    EXPECT_TRUE(folder.startsWith(base.path() + "/taloven-"));
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST(PrivateTemporaryFolder, APlantedFileIsNotUsedEither) {
    QTemporaryDir base;
    const auto planted = QDir(base.path()).filePath(QString("taloven-%1").arg(::getuid()));
    QFile file(planted);
    // A regular file under the expected name makes mkdir fail with EEXIST and then fails the
    // directory check, which leads to a fresh folder.
    file.open(QIODevice::WriteOnly);
    file.close();
    const auto folder = privateTemporaryFolder(base.path());
    EXPECT_NE(folder, planted);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

} // namespace
