# Checks of the Windows modules (built by hosts/windows/cross_builds.cmake):
#   windows_<width>_tables_<name>  the export and import tables of each module
#   windows_<width>_check_*        the table check rejects what it must
#   wine_prefix                    a fresh Wine prefix in build/wine
#   wine_<width>_cases             every function's cases through the Windows case host under Wine
#   windows_<width>_matches_linux  those outputs equal the Linux host's (linux_cases)
#   windows_x86_matches_x64        and the two widths equal each other, bit for bit
#   *_dsyev_*                      the stand-in DSYEV through its import library in both widths
get_property(functions GLOBAL PROPERTY MEX_FUNCTIONS)
find_program(WINE wine REQUIRED)
set(check ${CMAKE_CURRENT_LIST_DIR}/check_module_tables.sh)
set(libmx_def ${CMAKE_SOURCE_DIR}/hosts/windows/libmx.def)
set(wine_environment WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=)

foreach(width ${WINDOWS_WIDTHS})
  set(objdump ${WINDOWS_OBJDUMP_${width}})
  set(modules ${CMAKE_BINARY_DIR}/windows/${width})
  set(suffix ${WINDOWS_SUFFIX_${width}})
  foreach(name ${functions})
    set(sizes 700)
    if(width STREQUAL x64 AND name IN_LIST MX_730_FUNCTIONS)
      set(sizes 730)
    endif()
    set(dsyev -)
    if(name IN_LIST DSYEV_FUNCTIONS)
      set(dsyev ${WINDOWS_DSYEV_NAME})
    endif()
    add_test(NAME windows_${width}_tables_${name}
             COMMAND bash ${check} ${objdump} ${modules}/${name}${suffix} ${libmx_def} ${sizes} ${dsyev})
  endforeach()

  # The check itself: a module that needs the MinGW runtime DLLs, a DLL with
  # another export, a module held to the names it does not use.
  set(stand_ins ${CMAKE_BINARY_DIR}/windows/stand-ins/${width})
  list(GET functions 0 first)
  add_test(NAME windows_${width}_check_rejects_runtime_dlls
           COMMAND bash ${check} ${objdump} ${stand_ins}/samples/runtime_sample${suffix} ${libmx_def} 700 -)
  set_tests_properties(windows_${width}_check_rejects_runtime_dlls PROPERTIES
                       PASS_REGULAR_EXPRESSION "imports the MinGW runtime libstdc\\+\\+")
  add_test(NAME windows_${width}_check_rejects_other_exports
           COMMAND bash ${check} ${objdump} ${stand_ins}/libmwlapack.dll ${libmx_def} 700 -)
  set_tests_properties(windows_${width}_check_rejects_other_exports PROPERTIES
                       PASS_REGULAR_EXPRESSION "exports ${WINDOWS_DSYEV_NAME}, not MEXFUNCTION alone")
  add_test(NAME windows_${width}_check_rejects_unused_names
           COMMAND bash ${check} ${objdump} ${modules}/${first}${suffix} ${libmx_def} 730 ${WINDOWS_DSYEV_NAME})
  set_tests_properties(windows_${width}_check_rejects_unused_names PROPERTIES
                       PASS_REGULAR_EXPRESSION "imports the 32-bit name MXGETM700.*does not import ${WINDOWS_DSYEV_NAME}")

  add_test(NAME wine_${width}_cases
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_cases.sh wine ${CMAKE_BINARY_DIR}/cases/${width}.txt
                   ${stand_ins}/case_host.exe ${modules} ${suffix} ${CMAKE_SOURCE_DIR}/tests/cases ${functions})
  set_tests_properties(wine_${width}_cases PROPERTIES ENVIRONMENT "${wine_environment}"
                       FIXTURES_REQUIRED wine_prefix FIXTURES_SETUP wine_${width}_cases)

  # The stand-in DSYEV reached through its import library, with the width's
  # integers: eigenvalues near Debian's LAPACK, and (with the eigenvectors)
  # bit for bit between the two widths.
  foreach(what values all)
    add_test(NAME wine_${width}_dsyev_${what}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_cases.sh wine ${CMAKE_BINARY_DIR}/cases/dsyev-${what}-${width}.txt
                     ${stand_ins}/dsyev_cases.exe ${what})
    set_tests_properties(wine_${width}_dsyev_${what} PROPERTIES ENVIRONMENT "${wine_environment}"
                         FIXTURES_REQUIRED wine_prefix FIXTURES_SETUP wine_${width}_dsyev_${what})
  endforeach()
  add_test(NAME windows_${width}_dsyev_near_linux
           COMMAND compare_case_outputs ${CMAKE_BINARY_DIR}/cases/dsyev-values-linux.txt
                   ${CMAKE_BINARY_DIR}/cases/dsyev-values-${width}.txt --tolerance 1e-12 dsyev-values)
  set_tests_properties(windows_${width}_dsyev_near_linux PROPERTIES
                       FIXTURES_REQUIRED "linux_dsyev_values;wine_${width}_dsyev_values")

  add_test(NAME windows_${width}_matches_linux
           COMMAND compare_case_outputs ${CMAKE_BINARY_DIR}/cases/linux.txt ${CMAKE_BINARY_DIR}/cases/${width}.txt
                   --tolerance 1e-12 ${DSYEV_FUNCTIONS})
  set_tests_properties(windows_${width}_matches_linux PROPERTIES FIXTURES_REQUIRED "linux_cases;wine_${width}_cases")
endforeach()

add_test(NAME wine_prefix COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.sh)
set_tests_properties(wine_prefix PROPERTIES ENVIRONMENT "${wine_environment}" FIXTURES_SETUP wine_prefix)

add_executable(compare_case_outputs ${CMAKE_CURRENT_LIST_DIR}/compare_case_outputs.cpp)
add_test(NAME windows_x86_matches_x64
         COMMAND compare_case_outputs ${CMAKE_BINARY_DIR}/cases/x64.txt ${CMAKE_BINARY_DIR}/cases/x86.txt)
set_tests_properties(windows_x86_matches_x64 PROPERTIES FIXTURES_REQUIRED "wine_x64_cases;wine_x86_cases")

add_test(NAME windows_x86_dsyev_matches_x64
         COMMAND compare_case_outputs ${CMAKE_BINARY_DIR}/cases/dsyev-all-x64.txt ${CMAKE_BINARY_DIR}/cases/dsyev-all-x86.txt)
set_tests_properties(windows_x86_dsyev_matches_x64 PROPERTIES FIXTURES_REQUIRED "wine_x64_dsyev_all;wine_x86_dsyev_all")

# The same DSYEV cases through Debian's LAPACK.
add_executable(dsyev_cases ${CMAKE_CURRENT_LIST_DIR}/dsyev_cases.cpp)
target_link_libraries(dsyev_cases PRIVATE lapack)
add_test(NAME linux_dsyev_values
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/run_cases.sh linux ${CMAKE_BINARY_DIR}/cases/dsyev-values-linux.txt
                 $<TARGET_FILE:dsyev_cases> values)
set_tests_properties(linux_dsyev_values PROPERTIES FIXTURES_SETUP linux_dsyev_values)

# Our binary128 + - *, comparisons and conversions beside libgcc's __float128
# in each width, bit for bit (tests/windows/binary128_against_libgcc.cpp).
foreach(width ${WINDOWS_WIDTHS})
  add_test(NAME wine_${width}_binary128_against_libgcc
           COMMAND ${WINE} ${CMAKE_BINARY_DIR}/windows/stand-ins/${width}/binary128_against_libgcc.exe)
  set_tests_properties(wine_${width}_binary128_against_libgcc PROPERTIES ENVIRONMENT "${wine_environment}"
                       FIXTURES_REQUIRED wine_prefix)
endforeach()
