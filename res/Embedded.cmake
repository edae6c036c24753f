# Resources embedded besides the string table, one merivane_embed line each
# (included by res/CMakeLists.txt).

# The schema script: UTF-16LE with BOM and CR LF, embedded byte for byte.
merivane_embed(g_resSchemaScript MerivaneCreateAndCheck.sql)

# Dialog templates and menus of the user interface.
merivane_embed(g_resDialogs Dialogs.txt)
merivane_embed(g_resMenus Menus.txt)

# Bitmaps and icons: every res/bitmaps/<id>-<name>.png and res/icons/<id>-<name>.png, found by
# its leading number. A table of them is generated beside the embedded bytes.
file(GLOB merivane_bitmaps CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bitmaps/*.png)
file(GLOB merivane_icons CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/icons/*.png)
set(merivane_image_externs "")
set(merivane_image_entries "")
foreach(kind bitmap icon)
  foreach(png ${merivane_${kind}s})
    get_filename_component(leaf ${png} NAME)
    string(REGEX MATCH "^[0-9]+" id ${leaf})
    if(NOT id)
      message(FATAL_ERROR "res/${kind}s/${leaf}: the file name must start with the resource id")
    endif()
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${png})
    merivane_embed(g_res_${kind}_${id} ${rel})
    string(APPEND merivane_image_externs
      "extern const unsigned char g_res_${kind}_${id}[];\nextern const std::size_t g_res_${kind}_${id}_size;\n")
    string(APPEND merivane_image_entries
      "    {ImageKind::${kind}, ${id}, g_res_${kind}_${id}, &g_res_${kind}_${id}_size},\n")
  endforeach()
endforeach()
set(merivane_image_table ${CMAKE_CURRENT_BINARY_DIR}/ImageTable.cpp)
file(CONFIGURE OUTPUT ${merivane_image_table} CONTENT "// Generated from the files of res/bitmaps and res/icons.
#include \"res/ImageTable.h\"

${merivane_image_externs}
const ImageEntry g_resImages[] = {
${merivane_image_entries}    {ImageKind::bitmap, 0, nullptr, nullptr},
};
")
list(APPEND MERIVANE_RES_GENERATED ${merivane_image_table})

# Accelerator tables and toolbars.
merivane_embed(g_resAccelerators Accelerators.txt)
merivane_embed(g_resToolbars Toolbars.txt)

# The version block: an object library, so that every program linking it keeps the block.
set(MERIVANE_V1 ${PROJECT_VERSION_MAJOR})
set(MERIVANE_V2 ${PROJECT_VERSION_MINOR})
set(MERIVANE_V3 ${PROJECT_VERSION_PATCH})
set(MERIVANE_V4 ${PROJECT_VERSION_TWEAK})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/VersionBlock.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/VersionBlock.cpp @ONLY)
add_library(merivane_version OBJECT ${CMAKE_CURRENT_BINARY_DIR}/VersionBlock.cpp)
