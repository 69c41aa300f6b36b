#include "app/Views/Sections/ChannelCountText.hpp"

#include <QCoreApplication>

QString channelCountText(std::optional<std::int64_t> count) {
    const auto value = count.value_or(0);
    // Written out rather than "%n": numerus forms need a loaded translation, and without one Qt
    // would show "1 channel(s)". The number is plain, without grouping.
    if (value == 1) {
        return QCoreApplication::translate("SectionListItemView", "%1 channel").arg(value);
    }
    return QCoreApplication::translate("SectionListItemView", "%1 channels").arg(value);
}
