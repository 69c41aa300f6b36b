import QtQuick
import Taloven

// The search tab's screen, the root of its own stack: the recents while the text is empty.
ChannelsTabPage {
    channelsViewType: "search"
    viewModel: SearchChannelsViewModel {
        store: AppEnvironment.channelsStore
    }
}
