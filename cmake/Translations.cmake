# The windows' translations. The design's Japanese texts are the source
# texts; translations/zorv_en.ts gives English for all of them and
# translations/zorv_ja.ts Japanese for the English texts the program added.
# lrelease builds them into .qm files that the widgets library carries as
# resources under :/i18n; app/UiLanguage loads the one the user's language
# asks for.
#
#   cmake --build build --target update_translations
#
# runs lupdate over the core and widgets libraries' sources (not the
# command-line tool's, which stays English) and brings the .ts files up to
# date; the test `translations_complete` fails while an entry is unfinished
# or has vanished from the sources.
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

set(ZORV_TS_FILES
  ${PROJECT_SOURCE_DIR}/translations/zorv_en.ts
  ${PROJECT_SOURCE_DIR}/translations/zorv_ja.ts)

# The sources whose texts the windows show: the two libraries' C++ and forms.
set(zorv_translated_sources)
foreach(lib zorv_core zorv_widgets)
  get_target_property(lib_sources ${lib} SOURCES)
  foreach(src IN LISTS lib_sources)
    if(src MATCHES "\\.(cpp|h|ui)$" AND NOT src MATCHES "_autogen/")
      if(NOT IS_ABSOLUTE "${src}")
        set(src "${PROJECT_SOURCE_DIR}/${src}")
      endif()
      list(APPEND zorv_translated_sources "${src}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES zorv_translated_sources)
list(SORT zorv_translated_sources)

qt_add_translations(zorv_widgets
  TS_FILES ${ZORV_TS_FILES}
  SOURCES ${zorv_translated_sources}
  INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/src
  RESOURCE_PREFIX /i18n
  LUPDATE_OPTIONS -locations none -no-ui-lines
  LRELEASE_OPTIONS -silent)

# The same source list for the completeness test, which runs lupdate on
# copies of the .ts files.
string(REPLACE ";" "\n" zorv_sources_lines "${zorv_translated_sources}")
file(WRITE ${PROJECT_BINARY_DIR}/translations/sources.lst "${zorv_sources_lines}\n")
