// imagetexels <image>: writes the texels that the texture loader hands to GL
// for a 24-bit image, as a binary PPM on standard output, in GL's row order:
// the first row written is the picture's bottom row (texture coordinate
// t = 0). The end-to-end tests work out expected pixels from it.
#include <cstdio>

#include <FreeImage.h>

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		fprintf(stderr, "usage: imagetexels <image>\n");
		return 2;
	}
	FREE_IMAGE_FORMAT format = FreeImage_GetFileType(argv[1], 0);
	if (format == FIF_UNKNOWN)
		format = FreeImage_GetFIFFromFilename(argv[1]);
	FIBITMAP* image = format == FIF_UNKNOWN ? NULL : FreeImage_Load(format, argv[1], 0);
	if (image == NULL || FreeImage_GetBPP(image) != 24)
	{
		fprintf(stderr, "imagetexels: no 24-bit image in %s\n", argv[1]);
		return 1;
	}
	unsigned int w = FreeImage_GetWidth(image), h = FreeImage_GetHeight(image);
	printf("P6\n%u %u\n255\n", w, h);
	for (unsigned int y = 0; y < h; y++)
	{
		BYTE* row = FreeImage_GetScanLine(image, y); // scan line 0 is the bottom
		for (unsigned int x = 0; x < w; x++)
		{
			BYTE rgb[3] = {row[3 * x + FI_RGBA_RED], row[3 * x + FI_RGBA_GREEN], row[3 * x + FI_RGBA_BLUE]};
			fwrite(rgb, 1, 3, stdout);
		}
	}
	FreeImage_Unload(image);
	return 0;
}
