# The quick build (ORVANTO_UNITY_BUILD): the engine rooms' libraries compiled
# in batches of their sources (a unity build), and the windows' library with
# precompiled Qt headers.
#
# In a batch the sources of one room share one translation unit: names in
# anonymous namespaces and static functions must differ between them. A source
# whose file-local helpers share a name with another source's (and where
# renaming them would read worse) is kept out of the batches here, by its
# path from the top folder. The windows and the CLI are not batched: many of
# their sources name their own constants alike (kClientSize, kCommand, ...).
set(orvanto_unity_rooms core calendar astronomy biorhythm reminders places platform clock ical)
set(orvanto_unity_excluded
  core/ini_file.cpp
  ical/ical_series.cpp
  places/location_selection.cpp
  places/personal_city_file.cpp
  reminders/event_list.cpp
  reminders/reminder_check.cpp
  reminders/reminder_record.cpp
)

# The library TARGET of the room NAME in FOLDER compiled in batches, where
# the room is one of the batched ones.
function(orvanto_unity_build target name folder)
  if(NOT ORVANTO_UNITY_BUILD OR NOT name IN_LIST orvanto_unity_rooms)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORVANTO_UNITY_BATCH_SIZE})
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    if(relative IN_LIST orvanto_unity_excluded)
      set_source_files_properties(${source} DIRECTORY ${folder} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# The Qt Widgets headers most of the windows' sources include, parsed once
# for all of them.
function(orvanto_precompiled_headers)
  if(ORVANTO_UNITY_BUILD)
    target_precompile_headers(orvanto_ui PRIVATE
      <QApplication> <QCheckBox> <QComboBox> <QFile> <QGroupBox> <QImage> <QKeyEvent> <QLabel>
      <QLineEdit> <QPainter> <QPrinter> <QRadioButton> <QScreen> <QString> <QTimer> <QWidget>
      <functional> <memory> <optional> <string> <vector>)
  endif()
endfunction()
