# Shared build settings and the helpers every subsystem folder uses.

set(KIVRANO_WARNINGS -Wall -Wextra -Wno-unused-parameter)

if(KIVRANO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(KIVRANO_FUZZ)
  # The fuzz build (a build folder of its own, see tools/fuzz): every library is compiled with
  # the coverage instrumentation libFuzzer steers by and with the address and undefined-behaviour
  # sanitizers, so a parser's branches count as coverage and a read past a buffer stops the run.
  # The fuzz targets add the libFuzzer driver itself; any other program that links these
  # libraries gets the sanitizer run-time, which also answers the coverage calls.
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KIVRANO_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang")
  endif()
  set(KIVRANO_FUZZ_LIBRARY_FLAGS -fsanitize=fuzzer-no-link,address,undefined
      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
endif()
if(KIVRANO_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# kivrano_fuzz_instrument(NAME): in a fuzz build, instruments the library NAME (see above).
function(kivrano_fuzz_instrument name)
  if(KIVRANO_FUZZ)
    target_compile_options(${name} PRIVATE ${KIVRANO_FUZZ_LIBRARY_FLAGS})
    target_link_options(${name} INTERFACE -fsanitize=address,undefined)
  endif()
endfunction()

# kivrano_library(NAME [QT] DIRS dir... [FILES file...] [EXCLUDE file...] LIBS lib...)
# A static library from every .cpp in the given folders (relative to the calling folder).
# Globbing lets a new file join its library without touching the build files. A folder whose
# files go to two libraries (plain C++ and its Qt edge) names the Qt files as FILES of the Qt
# library and as EXCLUDE of the plain one (paths relative to the calling folder). QT turns on the
# meta-object compiler and the resource compiler for libraries with QObject classes.
function(kivrano_library name)
  cmake_parse_arguments(ARG "QT" "" "DIRS;FILES;EXCLUDE;LIBS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(file ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  foreach(file ${ARG_FILES})
    list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  if(NOT sources)
    # A subsystem that has only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${KIVRANO_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  kivrano_fuzz_instrument(${name})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  endif()
endfunction()

# kivrano_test(NAME [QT] [RUNS_TOOL] LIBS lib...)
# One GoogleTest program from every .cpp in the calling folder; each test becomes a CTest case.
# Every program links tests/support (kivrano_test_support); QT adds the one Qt application and
# the sanitizer settings that go with Qt (kivrano_test_qt) and Qt Test; RUNS_TOOL gives the path
# of kivrano-tool as KIVRANO_TOOL and builds the tool first. Tests find the shared corpora
# (../shared/corpora beside the source tree) through KIVRANO_CORPORA and their own fixtures
# through KIVRANO_TEST_DATA.
function(kivrano_test name)
  cmake_parse_arguments(ARG "QT;RUNS_TOOL" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_compile_options(${name} PRIVATE ${KIVRANO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kivrano_test_support GTest::gtest GTest::gmock
                                        GTest::gtest_main)
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE kivrano_test_qt)
  endif()
  target_compile_definitions(${name} PRIVATE
    KIVRANO_CORPORA="${PROJECT_SOURCE_DIR}/../shared/corpora"
    KIVRANO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  # Face finding reads the learned models from models/ beside the program, as kivrano does.
  kivrano_program_models(${name})
  if(ARG_RUNS_TOOL AND TARGET kivrano-tool)
    target_compile_definitions(${name} PRIVATE KIVRANO_TOOL="$<TARGET_FILE:kivrano-tool>")
    add_dependencies(${name} kivrano-tool)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# Adds every sub-folder of the calling folder that has a CMakeLists.txt: test folders mirror the
# source folders, and a folder may hold a test program and folders of its own.
function(kivrano_test_folders)
  file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(entry ${entries})
    get_filename_component(entry_name ${entry} NAME)
    if(IS_DIRECTORY ${entry} AND EXISTS ${entry}/CMakeLists.txt AND NOT entry_name STREQUAL "support")
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()

# kivrano_program_models(TARGET)
# Copies the learned models (resources/models/*.onnx) into the folder "models" beside the
# program TARGET, where the program looks for them (face/models/learned_model.h), whenever a model
# changes. The program folder of a build is the program's build folder; programs built in one
# folder (the benchmarks, a test folder) share one copy. Test programs get it too, so face
# finding works in them as in the station.
function(kivrano_program_models target)
  # One copy per build folder: programs built in the same folder share it.
  get_directory_property(copy_target KIVRANO_MODELS_COPY)
  if(copy_target)
    add_dependencies(${target} ${copy_target})
    return()
  endif()
  file(GLOB models CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/models/*.onnx)
  set(copies)
  foreach(model ${models})
    get_filename_component(model_name ${model} NAME)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/models/${model_name})
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${model} ${copy}
      DEPENDS ${model}
      COMMENT "Copying the model ${model_name} beside ${target}"
      VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  add_custom_target(${target}_models DEPENDS ${copies})
  add_dependencies(${target} ${target}_models)
  set_directory_properties(PROPERTIES KIVRANO_MODELS_COPY ${target}_models)
endfunction()
