# Message catalogs: po/<lang>.po compiled by msgfmt into <build>/locale/<lang>/LC_MESSAGES/bakeshop.mo
# (part of ALL), installed under <prefix>/share/locale. tools/i18n/update_po.py adds new texts.
find_program(BAKESHOP_MSGFMT msgfmt)
set(BAKESHOP_LOCALE_DIR "${CMAKE_BINARY_DIR}/locale")
file(GLOB _po_files CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/*.po")
set(_mo_files)
if(BAKESHOP_MSGFMT)
  foreach(po ${_po_files})
    get_filename_component(lang "${po}" NAME_WE)
    set(mo "${BAKESHOP_LOCALE_DIR}/${lang}/LC_MESSAGES/bakeshop.mo")
    add_custom_command(
      OUTPUT "${mo}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${BAKESHOP_LOCALE_DIR}/${lang}/LC_MESSAGES"
      COMMAND "${BAKESHOP_MSGFMT}" --check -o "${mo}" "${po}"
      DEPENDS "${po}"
      COMMENT "Compiling the ${lang} message catalog"
      VERBATIM)
    list(APPEND _mo_files "${mo}")
  endforeach()
else()
  message(STATUS "msgfmt not found: the game shows its texts only as written (install gettext)")
endif()
add_custom_target(catalogs ALL DEPENDS ${_mo_files})
