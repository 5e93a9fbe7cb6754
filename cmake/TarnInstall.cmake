# cmake --install BUILD --prefix PREFIX: the programs that are built, with the prototypes, the
# empty system database and the manual, go into the installed program folder PREFIX/lib/tarnpc;
# a launcher per program goes to PREFIX/bin (tarnpc-online ...), which starts the program in the
# user's own program folder; desktop entries and icons go where desktop menus look for them.
set(TARN_INSTALL_PROGRAM_DIR lib/tarnpc)
set(desktop_sources ${PROJECT_SOURCE_DIR}/resources/desktop)

# program;name;generic name;comment
set(tarn_desktop_programs
  "online|TarnPC Online|Gas monitor measurement|Measure with the gas monitor: tasks, sequences, live windows and alarms"
  "calibration|TarnPC Calibration|Gas monitor calibration|Calibrate the gas monitor's filter banks from marked intervals"
  "offline|TarnPC Offline|Gas monitor logging|Prepare the gas monitor to measure on its own and upload its logged data"
  "presentation|TarnPC Presentation|Measurement viewer|Show, print and export stored measurement tasks"
  "steward|TarnPC Steward|Database backup|Back up, restore and delete tasks and the filter information")

foreach(entry IN LISTS tarn_desktop_programs)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 PROGRAM)
  list(GET fields 1 NAME)
  list(GET fields 2 GENERIC)
  list(GET fields 3 COMMENT)
  # A program joins the installation once its target exists.
  if(NOT TARGET ${PROGRAM})
    continue()
  endif()
  install(TARGETS ${PROGRAM} RUNTIME DESTINATION ${TARN_INSTALL_PROGRAM_DIR})

  set(RELATIVE_PROGRAM_DIR ../${TARN_INSTALL_PROGRAM_DIR})
  configure_file(${desktop_sources}/launcher.sh.in ${CMAKE_BINARY_DIR}/install/tarnpc-${PROGRAM} @ONLY)
  install(PROGRAMS ${CMAKE_BINARY_DIR}/install/tarnpc-${PROGRAM} DESTINATION bin)

  # The entry names its launcher by the prefix given at install time.
  set(LAUNCHER "@LAUNCHER@")
  configure_file(${desktop_sources}/program.desktop.in ${CMAKE_BINARY_DIR}/install/tarnpc-${PROGRAM}.desktop.in
                 @ONLY)
  install(CODE "
    file(READ \"${CMAKE_BINARY_DIR}/install/tarnpc-${PROGRAM}.desktop.in\" entry)
    string(REPLACE \"@LAUNCHER@\" \"\\\"\${CMAKE_INSTALL_PREFIX}/bin/tarnpc-${PROGRAM}\\\"\" entry \"\${entry}\")
    set(target \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/share/applications/tarnpc-${PROGRAM}.desktop\")
    message(STATUS \"Installing: \${target}\")
    file(WRITE \"\${target}\" \"\${entry}\")")
  install(FILES ${desktop_sources}/tarnpc-${PROGRAM}.svg DESTINATION share/icons/hicolor/scalable/apps)
endforeach()

install(FILES ${TARN_PROGRAM_DIR}/prototyp/meas.db ${TARN_PROGRAM_DIR}/prototyp/meascali.db
        DESTINATION ${TARN_INSTALL_PROGRAM_DIR}/prototyp)
install(FILES ${TARN_PROGRAM_DIR}/data/SYSTEM.db DESTINATION ${TARN_INSTALL_PROGRAM_DIR}/data)
install(FILES "${TARN_PROGRAM_DIR}/TarnPC Software Manual.pdf" DESTINATION ${TARN_INSTALL_PROGRAM_DIR})
