# Shared run-time assets that are not kept in the source tree's data/.

# The lessons' font, Comic Neue Bold from Debian's fonts-comic-neue, and its
# licence (SIL Open Font License), which goes wherever the font goes.
set(COMIC_NEUE_FONT /usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf CACHE FILEPATH
  "Comic Neue Bold, from Debian's fonts-comic-neue")
set(COMIC_NEUE_LICENSE /usr/share/doc/fonts-comic-neue/copyright CACHE FILEPATH
  "The font's licence, from Debian's fonts-comic-neue")
# Stop here rather than at build time with a missing make rule.
foreach(file IN ITEMS "${COMIC_NEUE_FONT}" "${COMIC_NEUE_LICENSE}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file} not found: lessons 09 and 10 need Comic Neue Bold and its licence "
      "from Debian's package fonts-comic-neue (scripts/install-deps.sh installs it)")
  endif()
endforeach()
register_shared_data(fonts/ComicNeue_Bold.otf "${COMIC_NEUE_FONT}")
register_shared_data(fonts/ComicNeue_LICENSE.txt "${COMIC_NEUE_LICENSE}")
register_shared_data_companion(fonts/ComicNeue_Bold.otf fonts/ComicNeue_LICENSE.txt)

# The textures and the sky set, drawn by texgen into the build tree.
set(generated_dir "${CMAKE_BINARY_DIR}/generated")
set(generated_images
  textures/golddiag.jpg textures/snow.jpg textures/box.jpg textures/crate.jpg
  textures/blueice.jpg textures/ground.jpg textures/rust.jpg textures/sun.jpg
  textures/grass.jpg textures/metalplate.jpg
  skyboxes/jajlands1/jajlands1_ft.jpg skyboxes/jajlands1/jajlands1_bk.jpg
  skyboxes/jajlands1/jajlands1_lf.jpg skyboxes/jajlands1/jajlands1_rt.jpg
  skyboxes/jajlands1/jajlands1_up.jpg skyboxes/jajlands1/jajlands1_dn.jpg)
set(generated_files "")
foreach(image IN LISTS generated_images)
  list(APPEND generated_files "${generated_dir}/${image}")
  register_shared_data(${image} "${generated_dir}/${image}" generated_images)
endforeach()
add_custom_command(OUTPUT ${generated_files}
  COMMAND texgen "${generated_dir}"
  DEPENDS texgen
  COMMENT "Drawing the textures and the sky set"
  VERBATIM)
add_custom_target(generated_images ALL DEPENDS ${generated_files})
