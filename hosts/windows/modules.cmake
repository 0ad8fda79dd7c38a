# The Windows build, configured once per width by cross_builds.cmake with a
# MinGW-w64 toolchain file, from the same sources and the same mex_function
# lines as the Linux build.  Every mex_function becomes
#   WINDOWS_OUTPUT_DIR/<name>.mexw64 (x86-64) or <name>.mexw32 (x86),
# a DLL exporting MEXFUNCTION alone and importing the MX operations from
# libmx.dll (and DSYEV from libmwlapack.dll where the function calls it).
# WINDOWS_STAND_IN_DIR receives what stands in for MATLAB under Wine: our
# array store as libmx.dll, our eigensolver as libmwlapack.dll, and the case
# host that loads a module and runs its cases.  They are test doubles, never
# deliverables.

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(MEX_SUFFIX .mexw64)
else()
  set(MEX_SUFFIX .mexw32)
endif()
if(NOT WINDOWS_OUTPUT_DIR)
  set(WINDOWS_OUTPUT_DIR ${CMAKE_BINARY_DIR}/modules)
endif()
if(NOT WINDOWS_STAND_IN_DIR)
  set(WINDOWS_STAND_IN_DIR ${CMAKE_BINARY_DIR}/stand-ins)
endif()

# libgcc, libstdc++ and libquadmath are linked in, so that a module needs
# nothing beyond MATLAB's libraries and Windows' own DLLs.
set(windows_static_runtime -static -static-libgcc -static-libstdc++)

# Import libraries made at build time from our module-definition files.
set(import_dir ${CMAKE_BINARY_DIR}/import)
configure_file(${CMAKE_CURRENT_LIST_DIR}/libmwlapack.def.in ${import_dir}/libmwlapack.def @ONLY)
set(libmx_def ${CMAKE_CURRENT_LIST_DIR}/libmx.def)
set(libmwlapack_def ${import_dir}/libmwlapack.def)
foreach(library libmx libmwlapack)
  add_custom_command(OUTPUT ${import_dir}/${library}.a
                     COMMAND ${CMAKE_DLLTOOL} -d ${${library}_def} -l ${import_dir}/${library}.a
                     DEPENDS ${${library}_def}
                     COMMENT "Import library of ${library}.dll")
  add_custom_target(${library}_import_library DEPENDS ${import_dir}/${library}.a)
endforeach()
add_library(mx_import INTERFACE)
target_link_libraries(mx_import INTERFACE ${import_dir}/libmx.a)
add_dependencies(mx_import libmx_import_library)
# What a function that calls DSYEV links (the same name in the Linux build).
add_library(lapack INTERFACE)
target_link_libraries(lapack INTERFACE ${import_dir}/libmwlapack.a)
add_dependencies(lapack libmwlapack_import_library)

function(windows_module name)
  add_library(${name}_windows MODULE $<TARGET_OBJECTS:${name}_gateway> ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/mexfunction.def)
  target_link_libraries(${name}_windows PRIVATE ${ARGN} gateway_frame numeric mx_import)
  target_link_options(${name}_windows PRIVATE ${windows_static_runtime} -s)
  set_target_properties(${name}_windows PROPERTIES OUTPUT_NAME ${name} PREFIX "" SUFFIX ${MEX_SUFFIX}
                        LIBRARY_OUTPUT_DIRECTORY ${WINDOWS_OUTPUT_DIR})
endfunction()

# The stand-ins and the case host.
function(windows_stand_ins)
  add_library(mx_stand_in SHARED ${CMAKE_SOURCE_DIR}/hosts/array_store.cpp ${CMAKE_SOURCE_DIR}/hosts/mx_copy.cpp
              ${libmx_def})
  target_compile_definitions(mx_stand_in PRIVATE TEST_HOST_STORE)
  target_link_options(mx_stand_in PRIVATE ${windows_static_runtime})
  set_target_properties(mx_stand_in PROPERTIES OUTPUT_NAME libmx PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${WINDOWS_STAND_IN_DIR})

  add_library(lapack_stand_in SHARED ${CMAKE_SOURCE_DIR}/hosts/windows/libmwlapack.cpp
              ${CMAKE_SOURCE_DIR}/hosts/jacobi_eigenvalues.cpp ${libmwlapack_def})
  target_link_options(lapack_stand_in PRIVATE ${windows_static_runtime})
  set_target_properties(lapack_stand_in PROPERTIES OUTPUT_NAME libmwlapack PREFIX ""
                        RUNTIME_OUTPUT_DIRECTORY ${WINDOWS_STAND_IN_DIR})

  add_executable(case_host ${CMAKE_SOURCE_DIR}/hosts/case_host.cpp)
  target_link_libraries(case_host PRIVATE mx_stand_in)
  target_link_options(case_host PRIVATE ${windows_static_runtime})
  set_target_properties(case_host PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WINDOWS_STAND_IN_DIR})
  add_dependencies(case_host lapack_stand_in)

  # DSYEV through the import library of libmwlapack.dll, as the functions
  # that need eigenvalues call it.
  add_executable(dsyev_cases ${CMAKE_SOURCE_DIR}/tests/windows/dsyev_cases.cpp)
  target_link_libraries(dsyev_cases PRIVATE lapack)
  target_link_options(dsyev_cases PRIVATE ${windows_static_runtime})
  set_target_properties(dsyev_cases PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WINDOWS_STAND_IN_DIR})
  add_dependencies(dsyev_cases lapack_stand_in)

  # A module linked without the static runtime, which the module check must reject.
  add_library(runtime_sample MODULE ${CMAKE_SOURCE_DIR}/tests/windows/runtime_sample.cpp
              ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/mexfunction.def)
  set_target_properties(runtime_sample PROPERTIES PREFIX "" SUFFIX ${MEX_SUFFIX}
                        LIBRARY_OUTPUT_DIRECTORY ${WINDOWS_STAND_IN_DIR}/samples)

  # Our binary128 arithmetic beside libgcc's in this width.
  add_executable(binary128_against_libgcc ${CMAKE_SOURCE_DIR}/tests/windows/binary128_against_libgcc.cpp)
  target_link_libraries(binary128_against_libgcc PRIVATE numeric)
  target_link_options(binary128_against_libgcc PRIVATE ${windows_static_runtime})
  set_target_properties(binary128_against_libgcc PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WINDOWS_STAND_IN_DIR})

  # Our binary128 beside libgcc's __float128 in this width, timed under Wine
  # by hand (tests/windows/bench_binary128.cpp; not a CTest test).  The
  # routines behind kesmoraldel and sabrevo once more, compiled against the
  # libgcc layer of tests/bench/, in a DLL of their own.
  set(kernel_sources)
  foreach(library tables series)
    get_target_property(sources ${library} SOURCES)
    foreach(source ${sources})
      list(APPEND kernel_sources ${CMAKE_SOURCE_DIR}/${library}/${source})
    endforeach()
  endforeach()
  add_library(bench_routines_libgcc SHARED ${CMAKE_SOURCE_DIR}/tests/bench/routines.cpp ${kernel_sources}
              ${CMAKE_SOURCE_DIR}/numeric/arithmetic.cpp ${CMAKE_SOURCE_DIR}/tests/bench/libgcc/numeric/binary128.cpp
              ${CMAKE_SOURCE_DIR}/tests/windows/bench_routines_libgcc.def)
  target_compile_definitions(bench_routines_libgcc PRIVATE BENCH_LAYER=libgcc)
  target_include_directories(bench_routines_libgcc BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/tests/bench/libgcc)
  target_link_options(bench_routines_libgcc PRIVATE ${windows_static_runtime})
  set_target_properties(bench_routines_libgcc PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${WINDOWS_STAND_IN_DIR})
  add_executable(bench_binary128 ${CMAKE_SOURCE_DIR}/tests/windows/bench_binary128.cpp)
  target_link_libraries(bench_binary128 PRIVATE series tables numeric bench_routines_libgcc)
  target_link_options(bench_binary128 PRIVATE ${windows_static_runtime})
  set_target_properties(bench_binary128 PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${WINDOWS_STAND_IN_DIR})
endfunction()
