# The daily programme guide: the time axis, the guide screen, the programme details and reminders.
target_sources(taloven_app PRIVATE
  Views/Guide/DailyChannelProgrammeGuideViewModel.cpp Views/Guide/DailyChannelProgrammeGuideViewModel.hpp
  Views/Guide/EventEditorModel.cpp Views/Guide/EventEditorModel.hpp
  Views/Guide/GuideAxis.cpp Views/Guide/GuideAxis.hpp
  Views/Guide/GuideCursor.cpp Views/Guide/GuideCursor.hpp
  Views/Guide/GuideRows.cpp Views/Guide/GuideRows.hpp
  Views/Guide/ProgrammeDetailViewModel.cpp Views/Guide/ProgrammeDetailViewModel.hpp
  Views/Guide/SelectedProgramme.hpp
)
# The generated type registration includes the QML types' headers by file name.
target_include_directories(taloven_app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Views/Guide)
qt_target_qml_sources(taloven_app
  QML_FILES
    Views/Guide/DailyChannelProgrammeGuideView.qml
    Views/Guide/DailyProgrammeGuideTimeIdicatorView.qml
    Views/Guide/DailyProgrammeGuideTimeRulerView.qml
    Views/Guide/DailyProgrammeGuideView.qml
    Views/Guide/EventEditorDialog.qml
    Views/Guide/ProgrammeDetailView.qml
)
