#pragma once

#include "backend/OpenIssueRequest.hpp"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

Q_DECLARE_METATYPE(TVKAPI::OpenIssueRequest)

// The support-request form: e-mail, request type, summary and description, sent as typed (no
// trimming, no check of the address). Send needs a character in each text. Main thread only.
class OpenIssueViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString appVersion MEMBER m_appVersion NOTIFY formChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY formChanged)
    Q_PROPERTY(int requestType READ requestType WRITE setRequestType NOTIFY formChanged)
    Q_PROPERTY(QString summary MEMBER m_summary NOTIFY formChanged)
    Q_PROPERTY(QString description MEMBER m_description NOTIFY formChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY formChanged)
    // One map per request type, in order: title and symbol.
    Q_PROPERTY(QVariantList requestTypes READ requestTypes CONSTANT)
public:
    // The focusable controls, in the order of the focus chain.
    enum class FocusedField { email, requestType, summary, description };
    Q_ENUM(FocusedField)

    explicit OpenIssueViewModel(QObject* parent = nullptr);

    int requestType() const { return m_requestType; }
    void setRequestType(int index);
    bool canSend() const;
    static QVariantList requestTypes();

    // The field that takes the focus when `field` is submitted with its return key; -1 for none.
    Q_INVOKABLE static int nextFocus(int field);
    // The request of the form's current state, with no attachments.
    TVKAPI::OpenIssueRequest request() const;
    // The same for QML (an OpenIssueRequest value).
    Q_INVOKABLE QVariant requestValue() const;

signals:
    void formChanged();

private:
    QString m_appVersion;
    QString m_email;
    int m_requestType = 0;
    QString m_summary;
    QString m_description;
};
