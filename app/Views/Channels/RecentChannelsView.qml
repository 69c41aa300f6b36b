import QtQuick
import Taloven

// The recents tab's screen, the root of its own stack.
ChannelsTabPage {
    channelsViewType: "recents"
    refreshable: true
    viewModel: RecentChannelsViewModel {
        store: AppEnvironment.channelsStore
    }
}
