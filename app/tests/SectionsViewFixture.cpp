#include "SectionsViewFixture.hpp"

#include "app/Models/RecordConversion.hpp"
#include "platform/tests/support/ProcessUntil.hpp"

namespace storestests {

SectionsViewFixture::SectionsViewFixture() {
    log.addSink(sink);
    alphaPlaylist = playlistValue(alpha, "Alpha");
    betaPlaylist = playlistValue(beta, "Beta");
    gammaPlaylist = playlistValue(gamma, "Gamma");
    viewModel = std::make_unique<SectionsViewModel>();
    viewModel->setStore(&sectionsStore);
    viewModel->setAuthStore(&authStore);
    viewModel->setReporter(&screenReporter);
}

Playlist SectionsViewFixture::playlistValue(const TVKDB::Uuid& id, const QString& name, bool isLocked) const {
    Playlist value;
    value.id = RecordConversion::uuid(id);
    value.name = name;
    value.isLocked = isLocked;
    return value;
}

void SectionsViewFixture::settle() {
    testsupport::processUntil([] { return false; }, std::chrono::milliseconds(300));
}

void SectionsViewFixture::pass(std::chrono::milliseconds duration) {
    elapsed += duration;
    wall = wall.addMSecs(duration.count());
}

std::vector<platform::logging::LogRecord> SectionsViewFixture::errors() {
    log.flush();
    std::vector<platform::logging::LogRecord> result;
    for (const auto& record : sink->records()) {
        if (record.level == platform::logging::LogLevel::error) {
            result.push_back(record);
        }
    }
    return result;
}

SectionsViewFixture::Rows SectionsViewFixture::rows(const SectionsViewModel& viewModel) {
    auto* model = const_cast<SectionsViewModel&>(viewModel).sections();
    Rows result;
    for (int row = 0; row < model->rowCount(); ++row) {
        const auto index = model->index(row);
        result.emplace_back(model->data(index, SectionListModel::NameRole).toString(),
                            model->data(index, SectionListModel::ChannelCountTextRole).toString(),
                            model->data(index, SectionListModel::IsLockedRole).toBool());
    }
    return result;
}

} // namespace storestests
