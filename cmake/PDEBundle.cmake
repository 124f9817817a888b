# pde_add_bundle(<Pane> FACTORY <symbol> SOURCES <files...>)
#
# Builds <Pane>.plugin in the driver's plug-in folder:
#   Contents/Info.plist            from Resources/<Pane>/Info.plist
#   Contents/Linux/<Pane>.so       exporting only the factory symbol
#   Contents/Resources/...         everything else in Resources/<Pane>/
# The core is linked in statically, so each bundle has its own globals.
function(pde_add_bundle pane)
  cmake_parse_arguments(B "" "FACTORY" "SOURCES" ${ARGN})
  set(target pde_${pane})
  set(bundle ${PDE_PLUGIN_DIR}/${pane}.plugin)
  add_library(${target} MODULE ${B_SOURCES})
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${pane}
    LIBRARY_OUTPUT_DIRECTORY ${bundle}/Contents/Linux
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  set(vscript ${CMAKE_CURRENT_BINARY_DIR}/${pane}.map)
  file(WRITE ${vscript} "{ global: ${B_FACTORY}; local: *; };\n")
  target_link_options(${target} PRIVATE -Wl,--version-script=${vscript} -Wl,--no-undefined)
  target_link_libraries(${target} PRIVATE pdecore platform)
  set(res ${PROJECT_SOURCE_DIR}/Resources/${pane})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${bundle}/Contents/Resources
    COMMAND ${CMAKE_COMMAND} -E copy ${res}/Info.plist ${bundle}/Contents/Info.plist
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${res}/Resources ${bundle}/Contents/Resources
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/Resources/Shared/Core.nib ${bundle}/Contents/Resources/Core.nib
    VERBATIM)
  # Resources are copied after the link; a change to one of them relinks.
  file(GLOB_RECURSE res_files CONFIGURE_DEPENDS ${res}/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/Resources/Shared/Core.nib ${res_files})
  add_dependencies(pde_bundles ${target})
endfunction()

# pde_add_pane(<Pane> LIBRARY <name> FACTORY <symbol> FACTORY_SOURCE <file>)
#
# A pane whose code is a static library of its own (every .cpp of the
# calling folder but the factory's file), linked into the pane's bundle,
# which adds only the factory, and into the pane's tests.
function(pde_add_pane pane)
  cmake_parse_arguments(P "" "LIBRARY;FACTORY;FACTORY_SOURCE" "" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${P_FACTORY_SOURCE})
  add_library(${P_LIBRARY} STATIC ${sources})
  target_include_directories(${P_LIBRARY} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${P_LIBRARY} PUBLIC pdecore)
  set_target_properties(${P_LIBRARY} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  pde_add_bundle(${pane} FACTORY ${P_FACTORY} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${P_FACTORY_SOURCE})
  target_link_libraries(pde_${pane} PRIVATE ${P_LIBRARY})
endfunction()
