// artgen: draws every picture of the editor and the player and writes them under a repository root.
//   artgen <root>                 write all pictures (BMP, PNG) under <root>
//   artgen --preview <out.png>    write a contact sheet of all pictures at 3x zoom
//   artgen --mockup <prefix>      write the editor's screens as <prefix>-N.png at 2x zoom
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tools/artgen/japanese_glyphs.h"
#include "tools/artgen/sheets.h"

int main(int argc, char** argv) {
    try {
        if (argc == 3 && std::string(argv[1]) == "--preview") {
            artgen::WriteFile(argv[2], artgen::BuildPreview(3));
            return 0;
        }
        if (argc == 3 && std::string(argv[1]) == "--mockup") {
            int n = 0;
            for (const artgen::Canvas& screen : artgen::BuildMockups()) {
                artgen::RgbImage image = artgen::ToRgb(screen, 2);
                image.alpha.assign(image.alpha.size(),
                                   255);  // the screen behind the pictures is black
                artgen::WriteFile(std::string(argv[2]) + "-" + std::to_string(n++) + ".png",
                                  artgen::EncodePng(image));
            }
            return 0;
        }
        if (argc != 2) {
            std::fprintf(stderr,
                         "usage: artgen <repository root> | artgen --preview <out.png> | artgen "
                         "--mockup <prefix>\n");
            return 2;
        }
        const std::filesystem::path root = argv[1];
        std::vector<artgen::OutputFile> files = artgen::BuildAllFiles();
        for (artgen::OutputFile& f : artgen::BuildJapaneseFiles(root.string()))
            files.push_back(std::move(f));
        for (const artgen::OutputFile& f : files) {
            const std::filesystem::path path = root / f.path;
            std::filesystem::create_directories(path.parent_path());
            artgen::WriteFile(path.string(), f.bytes);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
}
