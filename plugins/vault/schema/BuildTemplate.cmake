# Builds an SQLite database file from a schema script:
#   cmake -DSQLITE3=<sqlite3 tool> -DSCRIPT=<script.sql> -DOUTPUT=<file> -P BuildTemplate.cmake
# The file is made under a temporary name and renamed, so a failed build leaves no half database.
get_filename_component(dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
set(tmp ${OUTPUT}.build)
file(REMOVE ${tmp} ${tmp}-wal ${tmp}-shm ${tmp}-journal)
execute_process(COMMAND ${SQLITE3} -bail ${tmp}
  INPUT_FILE ${SCRIPT} OUTPUT_QUIET RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(REMOVE ${tmp} ${tmp}-wal ${tmp}-shm)
  message(FATAL_ERROR "Building ${OUTPUT} from ${SCRIPT} failed: ${err}")
endif()
file(RENAME ${tmp} ${OUTPUT})
