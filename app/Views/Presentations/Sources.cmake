# The presentation wrappers (sheet, full-screen cover, dialogs, menus and the context-menu area) and
# the placeholders of missing content and of a search without results.
qt_target_qml_sources(taloven_app
  QML_FILES
    Views/Presentations/AlertDialog.qml
    Views/Presentations/AppMenu.qml
    Views/Presentations/ChoiceMenuItem.qml
    Views/Presentations/ConfirmationDialog.qml
    Views/Presentations/ContentUnavailableView.qml
    Views/Presentations/ContextMenuArea.qml
    Views/Presentations/FullScreenCover.qml
    Views/Presentations/ModalDim.qml
    Views/Presentations/SearchUnavailableView.qml
    Views/Presentations/Sheet.qml
)
