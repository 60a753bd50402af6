// texgen <output folder>: writes the images that the lessons load below the
// folder, as textures/*.jpg and skyboxes/jajlands1/*.jpg.
#include "Generators.h"

#include <FreeImage.h>

#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace texgen;

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		std::cerr << "Usage: texgen <output folder>\n";
		return 2;
	}
	const fs::path pOut = argv[1];
	std::error_code ec;
	for (const char* sSub : {"textures", "skyboxes/jajlands1"})
	{
		fs::create_directories(pOut / sSub, ec);
		if (ec)
		{
			std::cerr << "Could not create " << (pOut / sSub).string() << ": " << ec.message() << "\n";
			return 1;
		}
	}

	struct SJob
	{
		fs::path pPath;
		std::function<CImage()> fnMake;
	};
	const fs::path pTextures = pOut / "textures", pSky = pOut / "skyboxes" / "jajlands1";
	std::vector<SJob> vJobs = {
		{pTextures / "golddiag.jpg", MakeGoldDiag}, {pTextures / "snow.jpg", MakeSnow},
		{pTextures / "box.jpg", MakeBox}, {pTextures / "crate.jpg", MakeCrate},
		{pTextures / "blueice.jpg", MakeBlueIce}, {pTextures / "ground.jpg", MakeGround},
		{pTextures / "rust.jpg", MakeRust}, {pTextures / "sun.jpg", MakeSun},
		{pTextures / "grass.jpg", MakeGrass}, {pTextures / "metalplate.jpg", MakeMetalPlate}};
	const char* sFaceSuffix[SKY_FACE_COUNT] = {"ft", "bk", "lf", "rt", "up", "dn"};
	for (int iFace = 0; iFace < SKY_FACE_COUNT; iFace++)
		vJobs.push_back({pSky / (std::string("jajlands1_") + sFaceSuffix[iFace] + ".jpg"), [iFace] { return MakeSkyFace(iFace); }});

	// The images are independent and their pixels depend on nothing but
	// their seeds, so they are drawn side by side; FreeImage writes them
	// one after another.
	std::vector<std::future<CImage>> vImages;
	for (const SJob& job : vJobs)
		vImages.push_back(std::async(std::launch::async, job.fnMake));

	FreeImage_Initialise();
	bool bAllSaved = true;
	for (size_t i = 0; i < vJobs.size(); i++)
		bAllSaved = vImages[i].get().SaveJpeg(vJobs[i].pPath.string()) && bAllSaved;
	FreeImage_DeInitialise();
	return bAllSaved ? 0 : 1;
}
