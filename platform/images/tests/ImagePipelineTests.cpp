/*
 * Tests the image pipeline against a real QML engine and a local HTTP server. One test checks that
 * every created manager uses the named disk cache below the given folder and is owned by the given
 * parent. Another checks that an Image loaded through the engine is fetched once and then found in
 * that cache. The interceptor test loads a local PNG file and the same bytes inline, first without
 * and then with PictureUrlInterceptor, and expects them to become Ready only in the first pass.
 */
#include "platform/images/ImagePipeline.hpp"
#include "platform/images/PictureUrlInterceptor.hpp"
#include "platform/tests/support/ProcessUntil.hpp"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <thread>

namespace {

using platform::images::ImagePipeline;

// One QGuiApplication for the whole test binary, made on the first call; QtQuick's Image needs a
// GUI application, and each test calls this before using Qt.
QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "platform_images_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

// A 4x4 red PNG encoded in memory, used both as the server's answer and as the local and inline
// sources.
QByteArray pngBytes() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ImageServer {
public:
    ImageServer() {
        const auto png = pngBytes();
        // The bytes are captured by value, and requests are counted atomically because handlers
        // run on the server's thread while the test reads requests() on the main one.
        m_server.Get("/logo.png", [this, png](const httplib::Request&, httplib::Response& response) {
            ++m_requests;
            response.set_header("Cache-Control", "max-age=3600");
            response.set_content(png.constData(), static_cast<std::size_t>(png.size()), "image/png");
        });
        // bind_to_any_port picks a free port; listening runs on its own thread, and the
        // constructor spins until the server runs so that the first request is not refused.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) {
            std::this_thread::yield();
        }
    }
    // stop makes listen_after_bind return, which lets the join finish.
    ~ImageServer() {
        m_server.stop();
        m_thread.join();
    }
    QString url() const { return QString("http://127.0.0.1:%1/logo.png").arg(m_port); }
    int requests() const { return m_requests; }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::atomic<int> m_requests{0};
};

TEST(ImagePipeline, ManagersShareOneNamedDiskCache) {
    application();
    QTemporaryDir caches;
    ImagePipeline pipeline(caches.path());
    QObject owner;
    auto* first = pipeline.create(&owner);
    auto* second = pipeline.create(&owner);
    const auto expected = caches.filePath("image-data");
    for (auto* manager : {first, second}) {
        auto* cache = qobject_cast<QNetworkDiskCache*>(manager->cache());
        ASSERT_NE(cache, nullptr);
        EXPECT_EQ(QDir(cache->cacheDirectory()).absolutePath(), expected);
        EXPECT_EQ(manager->parent(), &owner);
    }
    EXPECT_EQ(pipeline.cacheDirectory(), expected);
}

TEST(ImagePipeline, QmlImagesAreKeptInTheDiskCache) {
    application();
    QTemporaryDir caches;
    ImageServer server;
    ImagePipeline pipeline(caches.path());
    {
        // The engine lives in its own scope, so it and its managers are destroyed before the cache
        // is read back below.
        QQmlEngine engine;
        engine.setNetworkAccessManagerFactory(&pipeline);
        QQmlComponent component(&engine);
        component.setData(QString("import QtQuick\nImage { source: \"%1\" }").arg(server.url()).toUtf8(),
                          QUrl());
        std::unique_ptr<QObject> image(component.create());
        ASSERT_TRUE(image) << component.errorString().toStdString();
        // Waiting ends once status leaves Loading, so Error ends it as well as Ready; the next
        // assertion tells the two apart.
        testsupport::processUntil([&] { return image->property("status").toInt() != 2 /* Loading */; },
                                  std::chrono::seconds(30));
        ASSERT_EQ(image->property("status").toInt(), 1 /* Ready */);
    }
    // A single request shows the picture went over the network once; the max-age header lets the
    // disk cache keep the answer.
    EXPECT_EQ(server.requests(), 1);
    // A separate QNetworkDiskCache on the same directory reads what the engine's managers stored;
    // valid metadata for the URL means the entry is on disk.
    QNetworkDiskCache cache;
    cache.setCacheDirectory(pipeline.cacheDirectory());
    EXPECT_TRUE(cache.metaData(QUrl(server.url())).isValid());
}

TEST(PictureUrlInterceptor, AnImageCannotLoadALocalFileOrInlineData) {
    application();
    QTemporaryFile file(QDir::temp().filePath("XXXXXX.png"));
    ASSERT_TRUE(file.open());
    file.write(pngBytes());
    file.flush();
    // Both sources carry the same PNG, so only the scheme differs: file: for the temporary file
    // and data: for the base64 text.
    const auto local = QUrl::fromLocalFile(file.fileName()).toString();
    const auto inline_ = QString("data:image/png;base64,%1").arg(QString::fromLatin1(pngBytes().toBase64()));
    // The pass without an interceptor shows that both sources do load, so a failure in the second
    // pass comes from the interceptor.
    for (const bool intercepted : {false, true}) {
        QQmlEngine engine;
        platform::images::PictureUrlInterceptor interceptor;
        if (intercepted) {
            engine.addUrlInterceptor(&interceptor);
        }
        for (const auto& source : {local, inline_}) {
            QQmlComponent component(&engine);
            component.setData(QString("import QtQuick\nImage { source: \"%1\" }").arg(source).toUtf8(),
                              QUrl());
            std::unique_ptr<QObject> image(component.create());
            ASSERT_TRUE(image) << component.errorString().toStdString();
            testsupport::processUntil([&] { return image->property("status").toInt() != 2 /* Loading */; },
                                      std::chrono::seconds(10));
            // Ready is expected exactly when no interceptor is installed; the message shows the
            // first 40 characters of the source.
            EXPECT_EQ(image->property("status").toInt() == 1 /* Ready */, !intercepted)
                << source.left(40).toStdString();
        }
        // The interceptor is removed before it goes out of scope at the end of the pass.
        engine.removeUrlInterceptor(&interceptor);
    }
}

} // namespace
