# hop_web_static(TARGET): everything the browser page needs beside the game's own
# index.html / .js / .wasm, made in the page's folder (${CMAKE_BINARY_DIR}, build-web/):
#   data-first|menus|rest.data + .js  the asset pack split by tools/web/data-packages.txt
#   bunny-web.js                      loads the later packages, registers the service worker
#   manifest.webmanifest, icon-*.png  the home-screen app (icons drawn by the native build)
#   sw.js                             the service worker, versioned by a hash of all of the above
# and links TARGET with the file system the packages are mounted into (at /assets).
# The native pack is HOP_WEB_ASSET_PACK (default build/assets); its icons lie beside it in
# web-icons/ (target web_icons of the native build).
get_filename_component(HOP_WEB_STATIC_ROOT ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)

function(hop_web_static target)
  find_program(HOP_WEB_NODE node REQUIRED)
  if(NOT HOP_WEB_ASSET_PACK)
    set(HOP_WEB_ASSET_PACK ${HOP_WEB_STATIC_ROOT}/build/assets)
  endif()
  get_filename_component(native ${HOP_WEB_ASSET_PACK} DIRECTORY)
  set(icons ${native}/web-icons)
  set(out ${CMAKE_BINARY_DIR})
  set(tools ${HOP_WEB_STATIC_ROOT}/tools/web)
  set(pwa ${HOP_WEB_STATIC_ROOT}/host/web/pwa)
  if(NOT EXISTS ${HOP_WEB_ASSET_PACK}/.pack-files)
    message(FATAL_ERROR "No asset pack in ${HOP_WEB_ASSET_PACK}: build the native one first "
                        "(cmake --build --preset default --target asset_pack web_icons)")
  endif()
  if(NOT EXISTS ${icons}/icon-512.png)
    message(FATAL_ERROR "No web app icons in ${icons}: build them with the native build "
                        "(cmake --build --preset default --target web_icons)")
  endif()

  target_link_options(${target} PRIVATE -sFORCE_FILESYSTEM=1)

  set(data)
  foreach(p first menus rest)
    list(APPEND data ${out}/data-${p}.data ${out}/data-${p}.js)
  endforeach()
  add_custom_command(
    OUTPUT ${data} ${out}/data-packages.json
    COMMAND ${HOP_WEB_NODE} ${tools}/split-data.mjs --pack ${HOP_WEB_ASSET_PACK} --out ${out}
            --packager ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py --mount /assets
    DEPENDS ${HOP_WEB_ASSET_PACK}/.pack-files ${tools}/data-packages.txt ${tools}/split-data.mjs
    COMMENT "Packing the asset data for the browser"
    VERBATIM)

  set(copies)
  foreach(f ${pwa}/bunny-web.js ${pwa}/manifest.webmanifest ${icons}/icon-192.png ${icons}/icon-512.png)
    get_filename_component(name ${f} NAME)
    add_custom_command(
      OUTPUT ${out}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${out}/${name}
      DEPENDS ${f}
      VERBATIM)
    list(APPEND copies ${out}/${name})
  endforeach()
  add_custom_target(${target}_static ALL DEPENDS ${data} ${copies})

  # Made again after every build of the page; written only when something it lists changed.
  add_custom_target(${target}_worker ALL
    COMMAND ${HOP_WEB_NODE} ${tools}/make-sw.mjs ${out} --template ${pwa}/sw.js
    COMMENT "Writing the service worker"
    VERBATIM)
  add_dependencies(${target}_worker ${target} ${target}_static)
endfunction()
