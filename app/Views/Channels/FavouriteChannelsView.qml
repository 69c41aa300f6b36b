import QtQuick
import Taloven

// The favourites tab's screen, the root of its own stack.
ChannelsTabPage {
    channelsViewType: "favourites"
    refreshable: false
    viewModel: FavouriteChannelsViewModel {
        store: AppEnvironment.channelsStore
    }
}
