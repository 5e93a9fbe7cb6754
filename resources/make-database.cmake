# Makes the SQLite file OUTPUT afresh from the schema files SCHEMAS (a ;-list) with the sqlite3
# tool SQLITE3.
get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(REMOVE ${OUTPUT} ${OUTPUT}-wal ${OUTPUT}-shm ${OUTPUT}.part)
foreach(schema IN LISTS SCHEMAS)
  execute_process(COMMAND ${SQLITE3} -bail ${OUTPUT}.part INPUT_FILE ${schema} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(REMOVE ${OUTPUT}.part)
    message(FATAL_ERROR "Unable to make ${OUTPUT} from ${schema}")
  endif()
endforeach()
file(RENAME ${OUTPUT}.part ${OUTPUT})
