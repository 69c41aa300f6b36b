/*
 * Backs the support-request form. It holds the typed fields and the index of the chosen request
 * type, and it tells whether sending is allowed. It lists the request types with a title and a
 * symbol for the picker, and it builds the request value from the current fields. Every field
 * change goes through the single formChanged signal.
 */
#include "app/Views/Settings/OpenIssueViewModel.hpp"

#include "backend/JiraRequestType.hpp"

#include <QVariantMap>

namespace {

// Maps each request type to the symbol name shown in the picker; a value outside the listed cases
// gets an empty string.
QString symbolOf(TVKAPI::JiraRequestType type) {
    switch (type) {
    case TVKAPI::JiraRequestType::technicalSupport:
        return QStringLiteral("hammer");
    case TVKAPI::JiraRequestType::otherQuestions:
        return QStringLiteral("questionmark");
    case TVKAPI::JiraRequestType::reportBug:
        return QStringLiteral("ladybug");
    case TVKAPI::JiraRequestType::suggestNewFeature:
        return QStringLiteral("lightbulb.max");
    case TVKAPI::JiraRequestType::suggestImprovement:
        return QStringLiteral("hand.thumbsup");
    }
    return {};
}

} // namespace

OpenIssueViewModel::OpenIssueViewModel(QObject* parent)
    : QObject(parent)
    , m_description(tr("Describe your request")) {}

void OpenIssueViewModel::setRequestType(int index) {
    // Indexes outside the type list are ignored, which keeps the index used by request() in range;
    // an unchanged index emits nothing.
    if (index >= 0 && index < static_cast<int>(TVKAPI::kAllJiraRequestTypes.size()) &&
        index != m_requestType) {
        m_requestType = index;
        emit formChanged();
    }
}

bool OpenIssueViewModel::canSend() const {
    // Only emptiness counts, so a text made only of blanks allows sending.
    return !m_email.isEmpty() && !m_summary.isEmpty() && !m_description.isEmpty();
}

QVariantList OpenIssueViewModel::requestTypes() {
    QVariantList types;
    for (const auto type : TVKAPI::kAllJiraRequestTypes) {
        types.append(
            QVariantMap{{QStringLiteral("title"), QString::fromUtf8(TVKAPI::title(type).data(),
                                                                    qsizetype(TVKAPI::title(type).size()))},
                        {QStringLiteral("symbol"), symbolOf(type)}});
    }
    return types;
}

int OpenIssueViewModel::nextFocus(int field) {
    // Example: email leads to requestType, then to summary, then to description. Description ends
    // the chain with -1, and so does any value outside the enum.
    switch (static_cast<FocusedField>(field)) {
    case FocusedField::email:
        return int(FocusedField::requestType);
    case FocusedField::requestType:
        return int(FocusedField::summary);
    case FocusedField::summary:
        return int(FocusedField::description);
    case FocusedField::description:
        break;
    }
    return -1;
}

TVKAPI::OpenIssueRequest OpenIssueViewModel::request() const {
    return TVKAPI::OpenIssueRequest{m_email.toStdString(),
                                    m_summary.toStdString(),
                                    m_description.toStdString(),
                                    TVKAPI::kAllJiraRequestTypes[static_cast<std::size_t>(m_requestType)],
                                    {}};
}

QVariant OpenIssueViewModel::requestValue() const {
    return QVariant::fromValue(request());
}
