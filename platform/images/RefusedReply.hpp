#pragma once

#include <QNetworkReply>

namespace platform::images {

// The answer to a request the pipeline does not send: it finishes, on the next turn of the event
// loop, with ProtocolUnknownError and no data.
class RefusedReply final : public QNetworkReply {
    Q_OBJECT
public:
    RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request,
                 QObject* parent = nullptr);

    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

} // namespace platform::images
