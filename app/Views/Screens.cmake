# What every screen stands on: the view-model base with its load guard and failure reporter, the
# placeholders and the presentation wrappers.
target_sources(taloven_app PRIVATE
  Views/KeyboardNavigation.cpp Views/KeyboardNavigation.hpp
  Views/ListKey.cpp Views/ListKey.hpp
  Views/LoadGuard.hpp
  Views/ScreenModel.cpp Views/ScreenModel.hpp
  Views/ScreenReporter.cpp Views/ScreenReporter.hpp
)
qt_target_qml_sources(taloven_app
  QML_FILES
    Views/AlertDialog.qml
    Views/AppMenu.qml
    Views/ChoiceMenuItem.qml
    Views/ConfirmationDialog.qml
    Views/ContextMenuArea.qml
    Views/DefaultButtonFocus.qml
    Views/DialogButtonFocusFrame.qml
    Views/FocusFrame.qml
    Views/FocusReturn.qml
    Views/FullScreenCover.qml
    Views/ListKeys.qml
    Views/MenuItemFocusFrame.qml
    Views/ModalDim.qml
    Views/PlayerButtonFocusFrame.qml
    Views/RowFocusFrame.qml
    Views/SearchUnavailableView.qml
    Views/Sheet.qml
    Views/ToolButtonFocusFrame.qml
)
