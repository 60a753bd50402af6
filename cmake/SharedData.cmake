# Shared run-time assets that are not kept in the source tree's data/.

# The lessons' font, Comic Neue Bold from Debian's fonts-comic-neue, and its
# licence (SIL Open Font License), which goes wherever the font goes.
register_shared_data(fonts/ComicNeue_Bold.otf /usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf)
register_shared_data(fonts/ComicNeue_LICENSE.txt /usr/share/doc/fonts-comic-neue/copyright)
register_shared_data_companion(fonts/ComicNeue_Bold.otf fonts/ComicNeue_LICENSE.txt)
