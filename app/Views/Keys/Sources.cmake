# The keys and focus marks every screen shares: whether the keyboard is in use, the keys of lists and
# grids, the focus frame with its shapes, and focus handed back after a menu or a dialog.
target_sources(taloven_app PRIVATE
  Views/Keys/KeyboardNavigation.cpp Views/Keys/KeyboardNavigation.hpp
  Views/Keys/ListKey.cpp Views/Keys/ListKey.hpp
)
qt_target_qml_sources(taloven_app
  QML_FILES
    Views/Keys/DefaultButtonFocus.qml
    Views/Keys/DialogButtonFocusFrame.qml
    Views/Keys/FocusFrame.qml
    Views/Keys/FocusReturn.qml
    Views/Keys/ListKeys.qml
    Views/Keys/MenuItemFocusFrame.qml
    Views/Keys/PlayerButtonFocusFrame.qml
    Views/Keys/RowFocusFrame.qml
    Views/Keys/ToolButtonFocusFrame.qml
)
# The generated type registration includes the QML types' headers by file name.
target_include_directories(taloven_app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Views/Keys)
